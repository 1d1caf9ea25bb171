#pragma once

#include "DocumentHeader.h"

#include <cstddef>
#include <string_view>

namespace kelvoran {

// Matches the bytes of a file, as they arrive, against the header line "Kelvoran": the first
// line with its carriage returns dropped, ended by a line feed, control-Z or the end. Each byte
// is looked at once, so a first line of any length costs no more than reading it.
class HeaderMatcher {
public:
    // Takes the next bytes of the file, never those already given. False once the bytes so
    // far can no longer start with the header line; the verdict does not depend on how the
    // file is cut into pieces.
    bool Feed(std::string_view bytes) {
        for (const char c : bytes) {
            if (decided_) {
                return possible_;
            }
            Step(c);
        }
        return possible_;
    }

private:
    void Step(char c) {
        constexpr std::string_view header = DocumentHeader;
        if (c == '\r') {
            return;
        }
        if (matched_ == header.size()) {
            possible_ = c == '\n' || c == ControlZ;
            decided_ = true;
        } else if (c != header[matched_]) {
            possible_ = false;
            decided_ = true;
        } else {
            ++matched_;
        }
    }

    std::size_t matched_ = 0;
    bool possible_ = true;
    bool decided_ = false;
};

} // namespace kelvoran
