#pragma once

#include <QColor>

#include <cstdint>

namespace kelvoran {

// Colours travel through the program as 0x00BBGGRR, red in the low byte; the high byte is
// ignored.
QColor ToQColor(std::uint32_t bbggrr);
std::uint32_t FromQColor(const QColor& color);

} // namespace kelvoran
