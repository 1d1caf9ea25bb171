/*
 * Finds the document named on the command line by concatenating every argument after the program
 * path and passing the result through LongFileName.
 */
#include "CommandLine.h"

#include "LongFileName.h"

namespace kelvoran {

std::string JoinArguments(const std::vector<std::string>& args) {
    std::string joined;
    for (std::size_t i = 1; i < args.size(); ++i) {
        joined += args[i];
    }
    return joined;
}

std::optional<std::string> CommandLineDocument(const std::vector<std::string>& args) {
    if (args.size() < 2) {
        return std::nullopt;
    }
    return LongFileName(JoinArguments(args));
}

} // namespace kelvoran
