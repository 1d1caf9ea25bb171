#pragma once

#include <cstdint>

namespace kelvoran {

// The replacement rule of one segment. order: +1 forwards, -1 backwards. side: +1 as drawn
// (left), -1 mirrored (right), 0 straight; a document may carry other values.
struct TLineAttr {
    std::int32_t order = 1;
    std::int32_t side = 1;
    friend bool operator==(const TLineAttr&, const TLineAttr&) = default;
};

// Note the argument order: side first, then order (the reverse of the record's fields).
constexpr TLineAttr MakeAttr(std::int32_t side, std::int32_t order) {
    return TLineAttr{order, side};
}

// Componentwise product with 32-bit wrap-around, as the integer arithmetic of the rules has.
constexpr TLineAttr MulAttr(TLineAttr a, TLineAttr b) {
    auto mul = [](std::int32_t p, std::int32_t q) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(p) *
                                         static_cast<std::uint32_t>(q));
    };
    return TLineAttr{mul(a.order, b.order), mul(a.side, b.side)};
}

// Every order other than -1 counts as forwards wherever the program chooses a direction, so
// a curve always runs from its start to its end.
constexpr bool IsBackwards(TLineAttr a) {
    return a.order == -1;
}

} // namespace kelvoran
