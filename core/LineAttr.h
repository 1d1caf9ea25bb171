#pragma once

#include "Int32Math.h"

#include <cstdint>

namespace kelvoran {

// The replacement rule of one segment. order: +1 forwards, -1 backwards. side: +1 as drawn
// (left), -1 mirrored (right), 0 straight; a document may carry other values.
struct TLineAttr {
    std::int32_t order = 1;
    std::int32_t side = 1;

    // Named constructors, so that no call site has to remember which number comes first.
    static constexpr TLineAttr Forwards(std::int32_t side) { return TLineAttr{1, side}; }
    static constexpr TLineAttr Backwards(std::int32_t side) { return TLineAttr{-1, side}; }
    static constexpr TLineAttr Straight() { return TLineAttr{1, 0}; }
    // Any pair, in the order a document row stores it: side, then order.
    static constexpr TLineAttr FromSideAndOrder(std::int32_t side, std::int32_t order) {
        return TLineAttr{order, side};
    }

    friend bool operator==(const TLineAttr&, const TLineAttr&) = default;
};

// The sides a rule can take in the editor.
inline constexpr std::int32_t SideLeft = 1;
inline constexpr std::int32_t SideRight = -1;

// The rule built from side and order, in that order, as document rows and the rule menu name
// them.
constexpr TLineAttr MakeAttr(std::int32_t side, std::int32_t order) {
    return TLineAttr::FromSideAndOrder(side, order);
}

// Componentwise product with 32-bit wrap-around, as the integer arithmetic of the rules has.
constexpr TLineAttr MulAttr(TLineAttr a, TLineAttr b) {
    return TLineAttr{Mul32(a.order, b.order), Mul32(a.side, b.side)};
}

// Every order other than -1 counts as forwards wherever the program chooses a direction, so
// a curve always runs from its start to its end.
constexpr bool IsBackwards(TLineAttr a) {
    return a.order == -1;
}

} // namespace kelvoran
