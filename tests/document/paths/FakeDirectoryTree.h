#pragma once

#include "LongFileName.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvoran::testing {

// A small file system in memory: a root ("C:" or "" for "/"), entries with a long name and an
// optional short alias, names compared with or without regard to letter case.
class FakeDirectoryTree : public DirectoryLookup {
public:
    FakeDirectoryTree(PathStyle style, std::string root, bool ignoreCase)
        : style_(style), ignoreCase_(ignoreCase) {
        root_.name = std::move(root);
    }

    // Adds the entry name (with alias) inside the folder given by its long path components
    // below the root; missing folders on the way are made.
    void Add(const std::vector<std::string>& folder, const std::string& name,
             const std::string& alias = {}) {
        Node* node = &root_;
        for (const std::string& part : folder) {
            node = Child(*node, part);
            if (node == nullptr) {
                return;
            }
        }
        auto child = std::make_unique<Node>();
        child->name = name;
        child->alias = alias;
        node->children.push_back(std::move(child));
    }

    std::optional<std::string> FindEntry(const std::string& path) const override {
        if (path.empty() || path.back() == style_.separator) {
            return std::nullopt;
        }
        std::vector<std::string> parts = Split(path);
        if (parts.size() < 2 || !Same(parts[0], root_.name)) {
            return std::nullopt; // relative, another drive, or the root itself
        }
        const Node* node = &root_;
        for (std::size_t i = 1; i < parts.size() && node != nullptr; ++i) {
            node = Child(*node, parts[i]);
        }
        return node == nullptr ? std::nullopt : std::optional<std::string>(node->name);
    }

private:
    struct Node {
        std::string name;
        std::string alias;
        std::vector<std::unique_ptr<Node>> children;
    };

    std::vector<std::string> Split(const std::string& path) const {
        std::vector<std::string> parts(1);
        for (char c : path) {
            if (c == style_.separator) {
                parts.emplace_back();
            } else {
                parts.back() += c;
            }
        }
        return parts;
    }

    bool Same(const std::string& a, const std::string& b) const {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            char x = a[i];
            char y = b[i];
            if (ignoreCase_) {
                x = (x >= 'a' && x <= 'z') ? static_cast<char>(x - 'a' + 'A') : x;
                y = (y >= 'a' && y <= 'z') ? static_cast<char>(y - 'a' + 'A') : y;
            }
            if (x != y) {
                return false;
            }
        }
        return true;
    }

    Node* Child(const Node& node, const std::string& part) const {
        if (part.empty()) {
            return nullptr;
        }
        for (const auto& child : node.children) {
            if (Same(part, child->name) || (!child->alias.empty() && Same(part, child->alias))) {
                return child.get();
            }
        }
        return nullptr;
    }

    PathStyle style_;
    bool ignoreCase_;
    Node root_;
};

} // namespace kelvoran::testing
