#include "DocumentReader.h"

#include "DocumentHeader.h"

#include "DocumentRows.h"
#include "DocumentScanner.h"
#include "ExtensionSection.h"
#include "MessageText.h"
#include "NumberFormat.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace kelvoran {

namespace {

bool IsFinite(const TPointE& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool AllFinite(const Generator& g) {
    for (int i = 0; i <= g.GenNo; ++i) {
        if (!IsFinite(g.GenPoints[i])) {
            return false;
        }
    }
    return true;
}

// Names the reason a rebuilt generator does not normalize, which happens in one of a few ways
// only: the chord has no length, its squared length leaves the extended range, or a point's
// product with the chord overflows.
LoadError WhyNotNormalized(const Generator& g) {
    const long double dx = g.GenPoints[g.GenNo].x - g.GenPoints[0].x;
    const long double dy = g.GenPoints[g.GenNo].y - g.GenPoints[0].y;
    if (dx == 0 && dy == 0) {
        return LoadError::ZeroChord;
    }
    const long double squared = dx * dx + dy * dy;
    if (!std::isfinite(squared)) {
        return LoadError::ChordTooLong;
    }
    if (squared < std::numeric_limits<long double>::min()) {
        return LoadError::ChordTooShort;
    }
    return LoadError::PointTooFar;
}

TPointE ReadPoint(DocumentScanner& in) {
    TPointE p;
    p.x = in.ReadNumber();
    p.y = in.ReadNumber();
    return p;
}

// True when exact, written in the rows' form, reads as row.
bool RoundsTo(long double exact, long double row, NumberForm form) {
    const std::string text = form(exact);
    const std::size_t start = text.find_first_not_of(' ');
    return start != std::string::npos && NumberTokenValue(text.substr(start)) == row;
}

bool PointRoundsTo(const TPointE& exact, const TPointE& row, NumberForm form) {
    return RoundsTo(exact.x, row.x, form) && RoundsTo(exact.y, row.y, form);
}

// Whether point i of candidate, normalized, still agrees with the rows it came with.
bool AgreesWithRows(const Generator& candidate, const DocumentRows& rows, int i, NumberForm form) {
    const int n = rows.laid.GenNo;
    return PointRoundsTo(candidate.UnitPoints[i], rows.laid.UnitPoints[i], form) &&
           (i != 0 || PointRoundsTo(candidate.GenPoints[0], rows.first, form)) &&
           (i != n || PointRoundsTo(candidate.GenPoints[n], rows.last, form));
}

// The rows' generator with the points taken in place of its own, normalized; nothing when no
// point is taken or the result does not normalize.
std::optional<Generator>
WithPoints(const DocumentRows& rows,
           const std::array<std::optional<TPointE>, MaxSegments + 1>& taken) {
    Generator candidate = rows.laid;
    bool any = false;
    for (int i = 0; i <= candidate.GenNo; ++i) {
        if (taken[i]) {
            candidate.GenPoints[i] = *taken[i];
            any = true;
        }
    }
    if (!any || !AllFinite(candidate) || !NormalizeGenerator(candidate)) {
        return std::nullopt;
    }
    return candidate;
}

// The generator the rows give, with the exact points that agree with them in place of the
// rows' own, normalized; nothing when no exact point is taken. A point that no longer agrees
// is let go, and the rest are checked again without it, since the first and last point
// decide how every other point normalizes.
std::optional<Generator> TakeExactPoints(const DocumentRows& rows,
                                         const std::vector<ExactPoint>& exactPoints) {
    const int n = rows.laid.GenNo;
    std::array<std::optional<TPointE>, MaxSegments + 1> taken;
    for (const ExactPoint& p : exactPoints) {
        if (p.index <= n) {
            taken[p.index] = p.point;
        }
    }
    // The writer rounds the rows, or in rare documents drops digits instead (RowNumberForm):
    // which of the two is decided once, as the writer would for the exact points.
    const auto all = WithPoints(rows, taken);
    if (!all) {
        return std::nullopt; // the rows alone decide
    }
    const NumberForm form = RowNumberForm(*all);
    for (;;) {
        const auto candidate = WithPoints(rows, taken);
        if (!candidate) {
            return std::nullopt;
        }
        bool letGo = false;
        for (int i = 0; i <= n; ++i) {
            if (taken[i] && !AgreesWithRows(*candidate, rows, i, form)) {
                taken[i].reset();
                letGo = true;
            }
        }
        if (!letGo) {
            return candidate;
        }
    }
}

} // namespace

LoadError ReadDocumentRows(DocumentScanner& in, DocumentRows& rows) {
    Generator& g = rows.laid;
    g = DefaultGenerator();
    if (in.ReadLine() != DocumentHeader) {
        return LoadError::BadHeader;
    }
    in.SkipLine(); // "FirstPoint , LastPoint"
    rows.first = ReadPoint(in);
    rows.last = ReadPoint(in);
    in.SkipLine();
    if (!IsFinite(rows.first) || !IsFinite(rows.last)) {
        return LoadError::NonFinite;
    }
    in.SkipLine(); // "Count of Data"
    const std::int32_t count = in.ReadInteger();
    in.SkipLine();
    // The rows fill UnitPoints[0..count] and LineAttr[1..count+1]: only 1..20 fits, and a
    // generator needs at least one segment.
    if (count < 1 || count > MaxSegments) {
        return LoadError::BadCount;
    }
    in.SkipLine(); // "Data"

    g.GenNo = count;
    for (int i = 0; i <= count; ++i) {
        g.UnitPoints[i] = ReadPoint(in);
        g.LineAttr[i + 1].side = in.ReadInteger();
        g.LineAttr[i + 1].order = in.ReadInteger();
        in.SkipLine();
        if (!IsFinite(g.UnitPoints[i])) {
            return LoadError::NonFinite;
        }
    }
    MapGenerator(g, rows.first, rows.last, TLineAttr::Forwards(SideLeft), g.GenPoints.data());
    return LoadError::None;
}

LoadResult ParseDocument(std::string_view bytes) {
    LoadResult result;
    result.generator = DefaultGenerator();

    DocumentScanner in(bytes);
    DocumentRows rows;
    result.error = ReadDocumentRows(in, rows);
    if (result.error != LoadError::None) {
        return result;
    }

    std::vector<ExactPoint> exactPoints;
    if (in.ReadLine() == ExtensionMarker) {
        std::string rest;
        while (!in.AtEnd()) {
            rest += in.ReadLine();
            rest += '\n';
        }
        const ExtensionOutcome extension =
            ReadExtensionLines(rest, result.figure, result.look, exactPoints);
        if (!extension.ok) {
            result.error = LoadError::BadExtension;
            // The line is the file's own text: shown safe and short, however it was written.
            result.detail = TextForMessage(extension.badLine, MessageDetailCharacters);
            return result;
        }
    }

    if (auto exact = TakeExactPoints(rows, exactPoints)) {
        result.generator = *exact;
        return result;
    }
    Generator& g = result.generator;
    g = rows.laid;
    if (!AllFinite(g)) {
        result.error = LoadError::NonFinite;
        return result;
    }
    if (!NormalizeGenerator(g)) {
        result.error = WhyNotNormalized(g);
    }
    return result;
}

} // namespace kelvoran
