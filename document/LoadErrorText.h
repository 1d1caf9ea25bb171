#pragma once

#include "DocumentReader.h"

#include <string>

namespace kelvoran {

// Why a document was refused, in a few English words, as the renderer prints it and the
// window shows it beneath its warning.
std::string DescribeLoadError(LoadError error);

} // namespace kelvoran
