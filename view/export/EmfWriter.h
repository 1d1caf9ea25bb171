#pragma once

#include "PhysicalSize.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>

namespace kelvoran {

class CurvePicture;

// The picture as an enhanced metafile (MS-EMF) of 8000 x MetaHeight logical units: a header, the
// clip to the picture, a solid brush and a background rectangle drawn without outline, the pen
// (EMR_EXTCREATEPEN, so that readers see a wide pen as wide), one EMR_POLYLINE of 32-bit points
// per polyline, and the clean-up. A closed figure's fill comes before the pen (its fill mode, a
// brush and one EMR_POLYGON); along a gradient every change of colour is a new pen.
//
// The frame gives the picture's physical size in 0.01 mm, and the reference device agrees with
// it: logical units are device units, and the device has exactly 8000 of them to the frame's
// width, in its millimetres and its micrometres alike. So a reader that scales by the device
// and one that draws the units as they are both find the picture on the frame, wide pens
// included. The drawing is clipped to the picture (EMR_INTERSECTCLIPRECT), so the bounds are
// the picture's rectangle.
QByteArray EmfBytes(const CurvePicture& picture, const PhysicalSize& size);
bool ExportEmf(const CurvePicture& picture, const PhysicalSize& size, const QString& path);

// The record types and constants the writer uses (MS-EMF).
namespace emf {
inline constexpr std::uint32_t EMR_HEADER = 1;
inline constexpr std::uint32_t EMR_POLYGON = 3;
inline constexpr std::uint32_t EMR_POLYLINE = 4;
inline constexpr std::uint32_t EMR_EOF = 14;
inline constexpr std::uint32_t EMR_SETPOLYFILLMODE = 19;
inline constexpr std::uint32_t EMR_INTERSECTCLIPRECT = 30;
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
// A length in millimetres in 0.01 mm, rounded; 0 for a length that is not positive, and at
// most ten kilometres.
inline std::int32_t MmToHundredths(double mm) {
    constexpr double Longest = 1e9;
    const double hundredths = mm * 100;
    if (!(hundredths > 0)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::llround(hundredths < Longest ? hundredths : Longest));
}
} // namespace emf

} // namespace kelvoran
