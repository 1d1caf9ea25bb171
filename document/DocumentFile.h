#pragma once

#include "DocumentReader.h"
#include "Generator.h"

#include <string>

namespace kelvoran {

// Reads the file at path and parses it as a document. A path that cannot be opened or read
// (missing, a folder, no permission) gives LoadError::Unreadable.
LoadResult LoadDocumentFile(const std::string& path);

// Writes the document of g to path. The bytes go to a new file in the same folder, which is
// flushed to disk and then renamed over path, so a failure at any step leaves an existing file
// at path as it was; the new file is then removed and the result is false.
bool SaveDocumentFile(const std::string& path, const Generator& g,
                      const FigureSettings& figure = {});

} // namespace kelvoran
