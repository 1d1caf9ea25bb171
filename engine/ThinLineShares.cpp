#include "StrokeKernel.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvoran {

namespace {

// Shares of at least 1 - 1/FullTransmittance count as a whole pixel.
constexpr double FullTransmittance = 64;
constexpr int One = 1 << StrokeOneShift;

// Cell units of -log(1 - a): the share that counts as whole is One.
double LogUnits() {
    return One / std::log(FullTransmittance);
}

} // namespace

const std::int32_t* ThinLineShares() {
    static const std::array<std::int32_t, ThinShareSteps> table = [] {
        std::array<std::int32_t, ThinShareSteps> t{};
        for (int q = 0; q < ThinShareSteps; ++q) {
            const double through =
                std::max(1.0 - static_cast<double>(q) / One, 1 / FullTransmittance);
            t[static_cast<std::size_t>(q)] =
                static_cast<std::int32_t>(std::lround(-std::log(through) * LogUnits()));
        }
        return t;
    }();
    return table.data();
}

const std::int16_t* ThinLineCoverage() {
    static const std::array<std::int16_t, 32768> table = [] {
        std::array<std::int16_t, 32768> t{};
        for (int s = 0; s < 32768; ++s) {
            t[static_cast<std::size_t>(s)] =
                s >= One ? static_cast<std::int16_t>(One)
                         : static_cast<std::int16_t>(
                               std::lround(One * (1.0 - std::exp(-s / LogUnits()))));
        }
        return t;
    }();
    return table.data();
}

} // namespace kelvoran
