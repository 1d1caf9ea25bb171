#include "DocumentWriter.h"

#include "DocumentHeader.h"

#include "DocumentReader.h"
#include "ExtensionSection.h"
#include "NumberFormat.h"

namespace kelvoran {

namespace {

constexpr const char* LineEnd = "\r\n";

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += LineEnd;
}

// One of the two number forms of NumberFormat.h.
using NumberForm = std::string (*)(long double);

std::string Compose(const Generator& g, const FigureSettings& figure, NumberForm format) {
    const int n = g.GenNo;
    const TPointE& first = g.GenPoints[0];
    const TPointE& last = g.GenPoints[n];

    std::string out;
    out.reserve(128 + 60 * (n + 1));
    AppendLine(out, std::string(DocumentHeader));
    AppendLine(out, "FirstPoint , LastPoint");
    AppendLine(out, format(first.x) + ' ' + format(first.y) + ' ' + format(last.x) + ' ' +
                        format(last.y));
    AppendLine(out, "Count of Data");
    AppendLine(out, std::to_string(n));
    AppendLine(out, "Data");
    for (int i = 0; i <= n; ++i) {
        const TPointE& p = g.UnitPoints[i];
        const TLineAttr& rule = g.LineAttr[i + 1];
        AppendLine(out, format(p.x) + ' ' + format(p.y) + ' ' + std::to_string(rule.side) + ' ' +
                            std::to_string(rule.order));
    }
    out += WriteExtensionSection(figure);
    return out;
}

// Refusals that come from a value leaving the extended range while the document is rebuilt.
bool IsOverflow(LoadError error) {
    return error == LoadError::NonFinite || error == LoadError::ChordTooLong ||
           error == LoadError::PointTooFar;
}

} // namespace

std::string WriteDocument(const Generator& g, const FigureSettings& figure) {
    std::string rounded = Compose(g, figure, FormatNumber);
    // Near the top of the extended range, values rounded up to 15 digits can rebuild into a
    // point beyond it, and the document would be refused when read back. Digits dropped
    // instead of rounded keep every value at most as far from zero as the generator's own;
    // every other document keeps the rounded form.
    const LoadError error = ParseDocument(rounded).error;
    if (IsOverflow(error)) {
        std::string truncated = Compose(g, figure, FormatNumberTowardZero);
        if (ParseDocument(truncated).error == LoadError::None) {
            return truncated;
        }
    }
    return rounded;
}

} // namespace kelvoran
