#include "DocumentWriter.h"

#include "DocumentHeader.h"

#include "DocumentReader.h"
#include "DocumentRows.h"
#include "DocumentScanner.h"
#include "ExtensionSection.h"
#include "NumberFormat.h"

#include <cmath>
#include <vector>

namespace kelvoran {

namespace {

constexpr const char* LineEnd = "\r\n";

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    out += LineEnd;
}

std::string ComposeRows(const Generator& g, NumberForm format) {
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
    return out;
}

// Refusals that come from a value leaving the extended range while the document is rebuilt.
bool IsOverflow(LoadError error) {
    return error == LoadError::NonFinite || error == LoadError::ChordTooLong ||
           error == LoadError::PointTooFar;
}

bool SameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// The points of g that rows do not give back bit for bit when read.
std::vector<ExactPoint> PointsTheRowsLose(const Generator& g, const std::string& rows) {
    DocumentScanner in(rows);
    DocumentRows read;
    if (ReadDocumentRows(in, read) != LoadError::None) {
        return {}; // only a generator with points that are not finite
    }
    std::vector<ExactPoint> lost;
    for (int i = 0; i <= g.GenNo; ++i) {
        const TPointE& p = g.GenPoints[i];
        const TPointE& back = read.laid.GenPoints[i];
        if (std::isfinite(p.x) && std::isfinite(p.y) &&
            (!SameBits(p.x, back.x) || !SameBits(p.y, back.y))) {
            lost.push_back({i, p});
        }
    }
    return lost;
}

} // namespace

NumberForm RowNumberForm(const Generator& g) {
    // Near the top of the extended range, values rounded up to 15 digits can rebuild into a
    // point beyond it, and the rows would be refused when read back alone. Digits dropped
    // instead of rounded keep every value at most as far from zero as the generator's own;
    // every other document keeps the rounded form.
    if (IsOverflow(ParseDocument(ComposeRows(g, FormatNumber)).error) &&
        ParseDocument(ComposeRows(g, FormatNumberTowardZero)).error == LoadError::None) {
        return FormatNumberTowardZero;
    }
    return FormatNumber;
}

std::string WriteDocument(const Generator& g, const FigureSettings& figure,
                          const DocumentLook& look) {
    const std::string rows = ComposeRows(g, RowNumberForm(g));
    return rows + WriteExtensionSection(figure, look, PointsTheRowsLose(g, rows));
}

} // namespace kelvoran
