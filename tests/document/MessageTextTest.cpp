#include "MessageText.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvoran {
namespace {

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

// Nothing a terminal or a text layout acts on passes; everything else passes as it is.
TEST(MessageTextTest, ControlCharactersCannotAct) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {"fill=evenodd", "fill=evenodd"},
        {"fill=\x1B[2J", "fill=\\x1B[2J"},          // clear the screen
        {"\x1B]0;owned\x07", "\\x1B]0;owned\\x07"}, // set the window title
        {std::string("a\0b", 3), "a\\x00b"},        // NUL
        {"tab\there\r\n", "tab\\there\\r\\n"},      // named escapes
        {"del\x7F", "del\\x7F"},                    // DEL
        {"csi\xC2\x9B"
         "2J",
         "csi\\u009B2J"},              // C1 CSI as UTF-8
        {"nel\xC2\x85", "nel\\u0085"}, // C1 NEL
        {"raw\x9B"
         "2J",
         "raw\\x9B2J"},                   // C1 CSI as a lone byte
        {"back\\slash", "back\\\\slash"}, // escapes read one way
        {"\xE2\x80\xAE"
         "gnp.exe",
         "\\u202Egnp.exe"}, // right-to-left override
        {"\xE2\x81\xA6"
         "x",
         "\\u2066x"},                                             // left-to-right isolate
        {"\xE5\xA1\x97\xE3\x82\x8A", "\xE5\xA1\x97\xE3\x82\x8A"}, // 塗り passes
        {"\xC2\xB0\xC2\xA0", "\xC2\xB0\xC2\xA0"},                 // degree sign, no-break space
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                 // four bytes
        {"\xC0\xAF", "\\xC0\\xAF"},                               // overlong '/'
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},                      // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},             // past U+10FFFF
        {"end\xE3\x81", "end\\xE3\\x81"},                         // cut off sequence
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextForMessage(c.text), c.shown) << c.shown;
    }
}

// A long text is cut at the limit in shown characters, never inside an escape or a character,
// and says how long it was.
TEST(MessageTextTest, LongTextIsCutWhole) {
    struct Case {
        std::string text;
        std::string shown;
    } cases[] = {
        {Repeated("a", 1 << 20), Repeated("a", 200) + " \xE2\x80\xA6 (1048576 bytes in all)"},
        {Repeated("a", 200), Repeated("a", 200)},
        {Repeated("a", 201), Repeated("a", 200) + " \xE2\x80\xA6 (201 bytes in all)"},
        // Four shown characters an escape: 50 whole ones fit.
        {Repeated("\x1B", 100), Repeated("\\x1B", 50) + " \xE2\x80\xA6 (100 bytes in all)"},
        {Repeated("a", 1) + Repeated("\x1B", 100),
         Repeated("a", 1) + Repeated("\\x1B", 49) + " \xE2\x80\xA6 (101 bytes in all)"},
        // Three bytes, one character each.
        {Repeated("\xE3\x81\x82", 300),
         Repeated("\xE3\x81\x82", 200) + " \xE2\x80\xA6 (900 bytes in all)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextForMessage(c.text, MessageDetailCharacters), c.shown)
            << c.shown.substr(0, 60);
    }
}

} // namespace
} // namespace kelvoran
