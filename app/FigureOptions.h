#pragma once

#include "FigureSettings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvoran {

struct RenderOptions;

// The options of kelvoran-render for whole figures and successive depths. Given ones override
// the document's settings.
struct FigureOptions {
    std::optional<int> initiatorSides; // --initiator N: 1..12
    bool inward = false;               // --inward
    std::optional<bool> fill;          // --fill evenodd|nonzero|off
    FillRule fillRule = FillRule::EvenOdd;
    std::optional<std::uint32_t> fillColor; // --fill-color RRGGBB
    std::optional<double> cornerRounding;   // --round F: 0..0.5
    bool faintPrevious = false;             // --faint-previous
    int firstDepth = 0;                     // --depths A-B; 0 when not given
    int lastDepth = 0;

    bool HasDepths() const { return firstDepth > 0; }

    // --initiator sets the sides and the side they lie on (outward unless --inward); --inward
    // alone turns the document's polygon inward.
    void ApplyTo(FigureSettings& figure) const;
};

// When args[i] is one of these options, reads it and its value (advancing i) and returns
// true; a bad value sets error.
bool ParseFigureOption(const std::vector<std::string>& args, std::size_t& i, FigureOptions& o,
                       std::string& error);

// What the whole command line must satisfy with --depths: not with --depth, --points or
// --info, and every PNG, SVG and EMF name holds one depth field. Empty when it is good.
std::string CheckFigureOptions(const std::vector<std::string>& args, const RenderOptions& o);

} // namespace kelvoran
