#include "DocumentWriter.h"

#include "ExtensionSection.h"
#include "NumberFormat.h"

namespace kelvoran {

namespace {

constexpr const char* LineEnd = "\r\n";

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += LineEnd;
}

} // namespace

std::string WriteDocument(const Generator& g, const FigureSettings& figure) {
    const int n = g.GenNo;
    const TPointE& first = g.GenPoints[0];
    const TPointE& last = g.GenPoints[n];

    std::string out;
    out.reserve(128 + 60 * (n + 1));
    AppendLine(out, "Kelvoran");
    AppendLine(out, "FirstPoint , LastPoint");
    AppendLine(out, FormatNumber(first.x) + ' ' + FormatNumber(first.y) + ' ' +
                        FormatNumber(last.x) + ' ' + FormatNumber(last.y));
    AppendLine(out, "Count of Data");
    AppendLine(out, std::to_string(n));
    AppendLine(out, "Data");
    for (int i = 0; i <= n; ++i) {
        const TPointE& p = g.UnitPoints[i];
        const TLineAttr& rule = g.LineAttr[i + 1];
        AppendLine(out, FormatNumber(p.x) + ' ' + FormatNumber(p.y) + ' ' +
                            std::to_string(rule.side) + ' ' + std::to_string(rule.order));
    }
    out += WriteExtensionSection(figure);
    return out;
}

} // namespace kelvoran
