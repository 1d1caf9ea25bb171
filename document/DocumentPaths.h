#pragma once

#include <string>

namespace kelvoran {

// The name a document is saved under: the name's extension is the text from its last "."
// after the last "/"; unless that is exactly ".kvr" (upper case does not count),
// ".kvr" is appended to the whole name.
std::string WithKvrExtension(const std::string& name);

// The file part of a path as the caption shows it: the text after the last "/". On this
// system ":" and "\" belong to file names, so "a:b.kvr" is shown whole.
std::string FilePart(const std::string& path);

} // namespace kelvoran
