#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include <stdlib.h>

namespace kelvoran::rendertest {

// A fresh folder for one test's (or one case's) files, removed afterwards.
class RenderFolder {
public:
    RenderFolder() {
        std::string pattern = ::testing::TempDir() + "kvrrenderXXXXXX";
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    RenderFolder(const RenderFolder&) = delete;
    RenderFolder& operator=(const RenderFolder&) = delete;
    ~RenderFolder() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // The names the folder holds, to show that nothing is left behind.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::string path_;
};

} // namespace kelvoran::rendertest
