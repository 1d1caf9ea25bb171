#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kelvoran {

// args are the process's arguments as the platform split them, the program's own path
// first. The arguments after it joined with nothing between them; empty when there are none.
std::string JoinArguments(const std::vector<std::string>& args);

// The document the command line names: nothing when there are no arguments (start-up then
// opens nothing), otherwise the joined arguments in their stored form (LongFileName), which
// may be empty when the only arguments are empty strings.
std::optional<std::string> CommandLineDocument(const std::vector<std::string>& args);

} // namespace kelvoran
