/*
 * Converts between 0x00BBGGRR colours and QColor. FromQColor converts any colour spec to RGB first
 * and drops alpha, and ToQColor ignores the high byte.
 */
#include "Colors.h"

namespace kelvoran {

QColor ToQColor(std::uint32_t bbggrr) {
    return QColor(static_cast<int>(bbggrr & 0xFFu), static_cast<int>((bbggrr >> 8) & 0xFFu),
                  static_cast<int>((bbggrr >> 16) & 0xFFu));
}

std::uint32_t FromQColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

} // namespace kelvoran
