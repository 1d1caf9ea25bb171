#pragma once

#include "DocumentReader.h"
#include "Generator.h"
#include "SafeFileWriter.h"

#include <cstddef>
#include <string>

namespace kelvoran {

// A real document is a few hundred bytes; anything much larger is not one, and is refused
// without being read.
inline constexpr std::size_t MaxDocumentBytes = 1 << 20;

// Reads the file at path and parses it as a document. A path that cannot be opened or read
// (missing, a folder, a pipe, a device, no permission) gives LoadError::Unreadable, a file
// above MaxDocumentBytes LoadError::TooLarge.
LoadResult LoadDocumentFile(const std::string& path);

// Writes the document of g, with the figure's settings and the look, to path through the safe
// writer: a failure at any step leaves an existing file at path as it was and says why.
WriteResult SaveDocumentFile(const std::string& path, const Generator& g,
                             const FigureSettings& figure = {}, const DocumentLook& look = {});

} // namespace kelvoran
