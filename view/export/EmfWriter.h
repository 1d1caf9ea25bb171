#pragma once

#include "PhysicalSize.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>

namespace kelvoran {

class CurvePicture;

// The picture as an enhanced metafile (MS-EMF) of 8000 x MetaHeight logical units: a header, a
// solid brush and a background rectangle drawn without outline, the pen (EMR_EXTCREATEPEN, so
// that readers see a wide pen as wide), one EMR_POLYLINE of 32-bit points per polyline, and
// the clean-up. Logical units are device units of a 96 dpi reference device; the frame gives
// the picture's physical size in 0.01 mm. A closed figure's fill comes before the pen (its fill
// mode, a brush and one EMR_POLYGON); along a gradient every change of colour is a new pen.
QByteArray EmfBytes(const CurvePicture& picture, const PhysicalSize& size);
bool ExportEmf(const CurvePicture& picture, const PhysicalSize& size, const QString& path);

// The record types and constants the writer uses (MS-EMF).
namespace emf {
inline constexpr std::uint32_t EMR_HEADER = 1;
inline constexpr std::uint32_t EMR_POLYGON = 3;
inline constexpr std::uint32_t EMR_POLYLINE = 4;
inline constexpr std::uint32_t EMR_EOF = 14;
inline constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
inline constexpr std::uint32_t EMR_SELECTOBJECT = 37;
inline constexpr std::uint32_t EMR_CREATEBRUSHINDIRECT = 39;
inline constexpr std::uint32_t EMR_DELETEOBJECT = 40;
inline constexpr std::uint32_t EMR_RECTANGLE = 43;
inline constexpr std::uint32_t EMR_EXTCREATEPEN = 95;
inline constexpr std::uint32_t PS_SOLID = 0x00000000;
inline constexpr std::uint32_t PS_ENDCAP_ROUND = 0x00000000;
inline constexpr std::uint32_t PS_JOIN_ROUND = 0x00000000;
inline constexpr std::uint32_t PS_COSMETIC = 0x00000000;
inline constexpr std::uint32_t PS_GEOMETRIC = 0x00010000;
inline constexpr std::uint32_t Signature = 0x464D4520; // " EMF"
inline constexpr std::uint32_t ALTERNATE = 1;          // even-odd
inline constexpr std::uint32_t WINDING = 2;            // non-zero
inline constexpr std::uint32_t WHITE_BRUSH = 0x80000000;
inline constexpr std::uint32_t BLACK_PEN = 0x80000007;
inline constexpr std::uint32_t NULL_PEN = 0x80000008;
// The reference device: 1920 x 1080 pixels on 508 x 285.75 mm, 96 dots per inch.
inline constexpr int DevicePixelsX = 1920;
inline constexpr int DevicePixelsY = 1080;
inline constexpr int DeviceMicrometersX = 508000;
inline constexpr int DeviceMicrometersY = 285750;
// A length of n reference pixels in 0.01 mm, rounded.
inline std::int32_t PixelsToHundredthsMm(std::int64_t n) {
    // 2540 hundredths of a millimetre per inch, 96 pixels per inch.
    const std::int64_t scaled = n * 2540;
    return static_cast<std::int32_t>(scaled >= 0 ? (scaled + 48) / 96 : -((-scaled + 48) / 96));
}
// A length in millimetres in 0.01 mm, rounded.
inline std::int32_t MmToHundredths(double mm) {
    return static_cast<std::int32_t>(std::llround(mm * 100));
}
} // namespace emf

} // namespace kelvoran
