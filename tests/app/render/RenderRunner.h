#pragma once

#include <string>

// Runs the real kelvoran-render binary for the tests, as a shell would.
namespace kelvoran::rendertest {

struct RenderRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line and collects its standard output and standard error.
RenderRun RunShell(const std::string& command);
// kelvoran-render with these arguments.
RenderRun Render(const std::string& args);
// A document of the test data folder.
std::string Data(const std::string& name);
std::string ReadFile(const std::string& path);

} // namespace kelvoran::rendertest
