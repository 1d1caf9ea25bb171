#pragma once

#include <string>

namespace kelvoran::rendertest {

// A zlib stream (a PDF's FlateDecode stream) inflated; a failure is reported to the test.
std::string Inflate(const std::string& packed);

} // namespace kelvoran::rendertest
