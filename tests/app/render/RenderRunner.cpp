#include "RenderRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvoran::rendertest {

// Runs a shell command line and collects its standard output and standard error.
RenderRun RunShell(const std::string& command) {
    RenderRun r;
    // A name of its own, since ctest runs several of these tests at once.
    std::string errFile = ::testing::TempDir() + "kelvoran_render_stderrXXXXXX";
    const int fd = ::mkstemp(errFile.data());
    if (fd < 0) {
        return r;
    }
    ::close(fd);
    const std::string cmd = "{ " + command + " ; } 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        r.out.append(buf, n);
    }
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = ReadFile(errFile);
    std::remove(errFile.c_str());
    return r;
}

RenderRun Render(const std::string& args) {
    return RunShell(std::string(KELVORAN_RENDER) + " " + args);
}

std::string Data(const std::string& name) {
    return std::string(RENDER_TEST_DATA) + "/" + name;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace kelvoran::rendertest
