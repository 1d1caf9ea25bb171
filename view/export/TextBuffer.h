#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvoran {

// Text of a vector file, built in one growing string. Numbers go through std::to_chars: no
// locale, and the shortest form that reads back as the same double, in plain decimals (PDF
// has no exponent form).
class TextBuffer {
public:
    void reserve(std::size_t bytes) { room(bytes); }
    TextBuffer& operator<<(std::string_view s) {
        std::copy(s.begin(), s.end(), room(s.size()));
        length_ += s.size();
        return *this;
    }
    TextBuffer& operator<<(char c) {
        *room(1) = c;
        ++length_;
        return *this;
    }
    TextBuffer& operator<<(double v) {
        char* p = room(MaxNumber);
        length_ += static_cast<std::size_t>(number(p, v) - p);
        return *this;
    }
    TextBuffer& operator<<(long long v) {
        char* p = room(24);
        length_ += static_cast<std::size_t>(std::to_chars(p, p + 24, v).ptr - p);
        return *this;
    }
    TextBuffer& operator<<(int v) { return *this << static_cast<long long>(v); }
    // Two numbers and a separator between them, the hot path of every file.
    void pair(double x, char between, double y) {
        char* const start = room(2 * MaxNumber + 1);
        char* p = number(start, x);
        *p++ = between;
        p = number(p, y);
        length_ += static_cast<std::size_t>(p - start);
    }
    // No infinity or NaN was given: a number that was is written as 0, which keeps the text
    // readable, and the writer must not hand the text out.
    bool allFinite() const { return allFinite_; }
    std::size_t size() const { return length_; }
    std::string_view view() const { return std::string_view(text_.data(), length_); }
    std::string take() {
        text_.resize(length_);
        length_ = 0;
        return std::move(text_);
    }

private:
    // The longest plain form of a double is a little over 300 characters.
    static constexpr std::size_t MaxNumber = 330;

    char* number(char* p, double v) {
        if (!std::isfinite(v)) {
            allFinite_ = false;
            v = 0;
        }
        return std::to_chars(p, p + MaxNumber, v, std::chars_format::fixed).ptr;
    }

    // Room for n more characters after the text, without filling every append.
    char* room(std::size_t n) {
        if (length_ + n > text_.size()) {
            text_.resize(std::max(2 * text_.size(), length_ + n));
        }
        return text_.data() + length_;
    }

    std::string text_;
    std::size_t length_ = 0;
    bool allFinite_ = true;
};

// "#rrggbb" of a colour 0x00BBGGRR.
inline std::string WebColor(std::uint32_t bbggrr) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string s = "#";
    for (int shift : {0, 8, 16}) {
        const unsigned v = (bbggrr >> shift) & 0xFFu;
        s += hex[v >> 4];
        s += hex[v & 0xFu];
    }
    return s;
}

} // namespace kelvoran
