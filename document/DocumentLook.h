#pragma once

#include "DefaultColors.h"

#include <cstdint>

namespace kelvoran {

// The pen width list's items: 0..10, the pen being ten metafile units wide per item.
inline constexpr int MaxPenWidthItem = 10;
inline constexpr int DefaultPenWidthItem = 2;

// How a document's curve looks: the line colour (where a colour along the curve starts), the
// background and the pen width. A document keeps what differs from these defaults in its
// extension section, so that it opens as it was saved.
struct DocumentLook {
    std::uint32_t penColor = DefaultPenColor;               // 0x00BBGGRR
    std::uint32_t backgroundColor = DefaultBackgroundColor; // 0x00BBGGRR
    int penWidthItem = DefaultPenWidthItem;                 // 0..MaxPenWidthItem

    friend bool operator==(const DocumentLook&, const DocumentLook&) = default;
};

} // namespace kelvoran
