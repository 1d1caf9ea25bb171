#pragma once

#include <optional>
#include <string>

namespace kelvoran {

// A file name with a printf-style depth field, such as "frame-%02d.png": exactly one "%d"
// conversion with an optional 0 flag and a width of one or two digits; "%%" stands for "%".
// Any other use of "%" makes the name unusable. The name is filled in by this code, never
// passed to printf.
class FrameName {
public:
    // The name, or nothing with why (in a few English words) when why is given.
    static std::optional<FrameName> Parse(const std::string& pattern, std::string* why = nullptr);

    // The name of the frame of this depth.
    std::string For(int depth) const;

private:
    std::string before_, after_;
    bool zeroPad_ = false;
    int width_ = 0;
};

} // namespace kelvoran
