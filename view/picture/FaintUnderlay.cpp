/*
 * Makes a pale pen colour by moving each of the red, green and blue bytes part of the way from the
 * background towards the pen. Also puts a faint image under a current one by filling the current
 * image's background pixels from the faint one.
 */
#include "FaintUnderlay.h"

#include "Colors.h"

namespace kelvoran {

namespace {

constexpr int FaintPercent = 30;

std::uint32_t Mix(std::uint32_t pen, std::uint32_t background, int shift) {
    const int p = static_cast<int>((pen >> shift) & 0xFF);
    const int b = static_cast<int>((background >> shift) & 0xFF);
    // Integer mix: a pen byte of 255 on a background of 0 gives 0 + 255*30/100 = 76, and a pen of
    // 0 on a background of 200 gives 200 - 60 = 140.
    return static_cast<std::uint32_t>(b + (p - b) * FaintPercent / 100) << shift;
}

} // namespace

std::uint32_t FaintColor(std::uint32_t pen, std::uint32_t background) {
    // The top byte stays zero, so the result keeps the 0x00BBGGRR layout.
    return Mix(pen, background, 0) | Mix(pen, background, 8) | Mix(pen, background, 16);
}

void LayUnder(QImage& current, const QImage& faint, std::uint32_t background) {
    // Images that differ in size or format, or are not 32 bits deep, leave current untouched.
    if (current.size() != faint.size() || current.format() != faint.format() ||
        current.depth() != 32) {
        return;
    }
    const QRgb bare = ToQColor(background).rgb();
    for (int y = 0; y < current.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(current.scanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(faint.constScanLine(y));
        for (int x = 0; x < current.width(); ++x) {
            // Alpha is forced opaque on both sides, so only the colour is compared.
            if ((row[x] | 0xFF000000u) == (bare | 0xFF000000u)) {
                row[x] = under[x];
            }
        }
    }
}

} // namespace kelvoran
