#pragma once

#include <cstdint>

namespace kelvoran {

// Pixel and rule arithmetic is 32-bit and wraps around instead of trapping, like every
// integer of the editor and the view.
constexpr std::int32_t Wrap32(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}
constexpr std::int32_t Sub32(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} - b);
}
constexpr std::int32_t Add32(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} + b);
}
constexpr std::int32_t Mul32(std::int32_t a, std::int32_t b) {
    return Wrap32(std::int64_t{a} * b);
}
constexpr std::int32_t Abs32(std::int32_t a) {
    return a < 0 ? Wrap32(-std::int64_t{a}) : a;
}

} // namespace kelvoran
