/*
 * Inflates a zlib stream, such as a PDF's content stream, into text for the tests. A single
 * z_stream takes the whole input and is drained in 64 KiB chunks while inflate returns Z_OK. The
 * test fails unless the stream ended properly.
 */
#include "InflateText.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace kelvoran::rendertest {

std::string Inflate(const std::string& packed) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return {};
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    std::string text;
    char chunk[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    EXPECT_EQ(status, Z_STREAM_END);
    return text;
}

} // namespace kelvoran::rendertest
