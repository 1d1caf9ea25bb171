#pragma once

namespace kelvoran {

// The custom cursors: the slot the window shows them in, the resource name, the picture in
// resources.qrc and the hot spot in its pixels.
struct CursorResource {
    int slot;
    const char* name;
    const char* path;
    int hotX;
    int hotY;
};

inline constexpr CursorResource CursorResources[] = {
    {2, "CURSOR1", ":/cursors/CURSOR1.png", 0, 0},   // arrow tip
    {4, "CURSOR3", ":/cursors/CURSOR3.png", 11, 11}, // centre of the magnifier's lens
    {13, "CRMOVE", ":/cursors/CRMOVE.png", 15, 15},  // where the four arrows meet
    {14, "CRROT", ":/cursors/CRROT.png", 15, 15},    // the dot inside the turning arrow
};

} // namespace kelvoran
