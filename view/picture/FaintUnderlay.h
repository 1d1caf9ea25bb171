#pragma once

#include <QImage>

#include <cstdint>

namespace kelvoran {

// The colour a fraction of the way from the background to the pen (both 0x00BBGGRR): the
// pen of a picture drawn faintly under another.
std::uint32_t FaintColor(std::uint32_t pen, std::uint32_t background);

// Lays the faint picture under the current one: every pixel of current that shows the bare
// background takes the faint picture's pixel instead. Both images are the same size and were
// painted on the same background.
void LayUnder(QImage& current, const QImage& faint, std::uint32_t background);

} // namespace kelvoran
