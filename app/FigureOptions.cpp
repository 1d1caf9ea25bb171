/*
 * Reads kelvoran-render's figure options one at a time into FigureOptions, checks the whole
 * command line once all are read, and lays the given ones over a document's FigureSettings.
 * ParseFigureOption claims only its own seven options, leaving the rest to other parsers, and
 * reports a bad value through error while still claiming the option.
 */
#include "FigureOptions.h"

#include "CornerRounding.h"
#include "FrameName.h"
#include "OptionNumbers.h"
#include "RenderOptions.h"

#include <algorithm>
#include <charconv>

namespace kelvoran {

void FigureOptions::ApplyTo(FigureSettings& figure) const {
    // --inward counts alongside --initiator, or alone only to turn the document's polygon inward;
    // an --initiator without --inward is set outward.
    if (initiatorSides) {
        figure.initiatorSides = *initiatorSides;
        figure.initiatorInward = inward;
    } else if (inward) {
        figure.initiatorInward = true;
    }
    if (fill) {
        figure.fill = *fill;
        // fillRule has no optional of its own, so it is copied only when --fill was given.
        figure.fillRule = fillRule;
    }
    if (fillColor) {
        figure.fillColor = *fillColor;
    }
    if (cornerRounding) {
        figure.cornerRounding = *cornerRounding;
    }
}

bool ParseFigureOption(const std::vector<std::string>& args, std::size_t& i, FigureOptions& o,
                       std::string& error) {
    const std::string& a = args[i];
    if (a == "--inward") {
        o.inward = true;
        return true;
    }
    if (a == "--faint-previous") {
        o.faintPrevious = true;
        return true;
    }
    if (a != "--initiator" && a != "--fill" && a != "--fill-color" && a != "--depths" &&
        a != "--round") {
        return false;
    }
    // A value option last on the line is claimed with an error rather than left to another parser.
    if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return true;
    }
    const std::string& v = args[++i];
    if (a == "--initiator") {
        const auto n = WholeNumber(v);
        if (!n || *n < 1 || *n > MaxInitiatorSides) {
            error = "--initiator takes a whole number from 1 to 12, not '" + v + "'";
        } else {
            o.initiatorSides = *n;
        }
    } else if (a == "--fill") {
        if (v == "off") {
            o.fill = false;
            o.fillRule = FillRule::EvenOdd;
        } else if (v == "evenodd" || v == "nonzero") {
            o.fill = true;
            o.fillRule = v == "evenodd" ? FillRule::EvenOdd : FillRule::NonZero;
        } else {
            error = "--fill takes evenodd, nonzero or off, not '" + v + "'";
        }
    } else if (a == "--fill-color") {
        const auto c = ParseWebColor(v);
        if (!c) {
            error = "--fill-color takes six hex digits RRGGBB, not '" + v + "'";
        } else {
            o.fillColor = *c;
        }
    } else if (a == "--round") {
        // A plain decimal: no sign, so "-0" is refused with the other negative numbers.
        const auto f = v.find('-') == std::string::npos ? FixedNumber(v) : std::nullopt;
        // The negated range test also refuses a NaN, for which both comparisons are false.
        if (!f || !(*f >= 0 && *f <= MaxCornerRounding)) {
            error = "--round takes a number from 0 to 0.5, not '" + v + "'";
        } else {
            o.cornerRounding = *f;
        }
    } else {
        // Without a dash, substr(0, npos) takes the whole text and last stays empty, so "5" is
        // refused; "-3" leaves first empty and is refused too; "2-4" gives 2 and 4.
        const auto dash = v.find('-');
        const auto first = WholeNumber(v.substr(0, dash));
        const auto last =
            dash == std::string::npos ? std::nullopt : WholeNumber(v.substr(dash + 1));
        if (!first || !last || *first < 1 || *first > *last || *last > 16) {
            error = "--depths takes A-B with 1 <= A <= B <= 16, not '" + v + "'";
        } else {
            o.firstDepth = *first;
            o.lastDepth = *last;
        }
    }
    return true;
}

std::string CheckFigureOptions(const std::vector<std::string>& args, const RenderOptions& o) {
    if (!o.figure.HasDepths()) {
        return {};
    }
    // An option counts only when it appears as a whole argument.
    for (const char* alone : {"--depth", "--points", "--info"}) {
        if (std::find(args.begin(), args.end(), alone) != args.end()) {
            return std::string("--depths cannot be combined with ") + alone;
        }
    }
    for (const auto* name : {&o.pngFile, &o.svgFile, &o.emfFile}) {
        // why is declared in the if, so each name gets a fresh reason; only names that were given
        // are checked.
        if (std::string why; *name && !FrameName::Parse(**name, &why)) {
            return "with --depths, '" + **name +
                   "' needs one depth field such as %d or %02d (write %% for a percent sign): " +
                   why;
        }
    }
    return {};
}

} // namespace kelvoran
