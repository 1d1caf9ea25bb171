/*
 * Table tests for two path helpers. WithKvrExtension appends ".kvr" unless the name already ends
 * in exactly that lowercase text, so other or upper-case extensions gain a second one and dots in
 * folder names are ignored. FilePart returns what follows the last forward slash, treating colons
 * and backslashes as ordinary characters.
 */
#include "DocumentPaths.h"

#include <gtest/gtest.h>

namespace kelvoran {
namespace {

struct PathCase {
    const char* in;
    const char* out;
};

TEST(DocumentPaths, KvrExtensionIsAppendedUnlessExactlyPresent) {
    const PathCase cases[] = {
        {"curve", "curve.kvr"},
        {"curve.kvr", "curve.kvr"},
        {"curve.KVR", "curve.KVR.kvr"},
        {"curve.txt", "curve.txt.kvr"},
        {"my.folder/curve", "my.folder/curve.kvr"},
        {"my.folder\\curve", "my.folder\\curve.kvr"},
        {"/home/me/my.folder/curve.kvr", "/home/me/my.folder/curve.kvr"},
        {"C:curve", "C:curve.kvr"},
        {"a.b:curve", "a.b:curve.kvr"},
        {"curve.kvr.bak", "curve.kvr.bak.kvr"},
        {"curve.", "curve..kvr"},
        {"curve.kvrx", "curve.kvrx.kvr"},
        {".kvr", ".kvr"},
        {"", ".kvr"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(WithKvrExtension(c.in), c.out) << c.in;
    }
}

TEST(DocumentPaths, FilePartFollowsTheLastSlashOnly) {
    const PathCase cases[] = {
        {"/home/me/curve.kvr", "curve.kvr"},
        // A colon and a backslash are ordinary characters of a file name.
        {"a:b.kvr", "a:b.kvr"},
        {"/home/me/a:b.kvr", "a:b.kvr"},
        {"C:\\data\\curve.kvr", "C:\\data\\curve.kvr"},
        {"/tmp/C:\\data\\curve.kvr", "C:\\data\\curve.kvr"},
        {"C:curve.kvr", "C:curve.kvr"},
        {"dir\\sub/x:y\\z.kvr", "x:y\\z.kvr"},
        {"curve.kvr", "curve.kvr"},
        {"my.folder/", ""},
        {"", ""},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(FilePart(c.in), c.out) << c.in;
    }
}

} // namespace
} // namespace kelvoran
