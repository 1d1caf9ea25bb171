#include "DocumentReader.h"

#include "DocumentHeader.h"

#include "DocumentScanner.h"
#include "ExtensionSection.h"
#include "MessageText.h"

#include <cmath>
#include <limits>

namespace kelvoran {

namespace {

bool IsFinite(const TPointE& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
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

} // namespace

LoadResult ParseDocument(std::string_view bytes) {
    LoadResult result;
    Generator& g = result.generator;
    g = DefaultGenerator();

    DocumentScanner in(bytes);
    if (in.ReadLine() != DocumentHeader) {
        result.error = LoadError::BadHeader;
        return result;
    }
    in.SkipLine(); // "FirstPoint , LastPoint"
    const TPointE first = ReadPoint(in);
    const TPointE last = ReadPoint(in);
    in.SkipLine();
    if (!IsFinite(first) || !IsFinite(last)) {
        result.error = LoadError::NonFinite;
        return result;
    }
    in.SkipLine(); // "Count of Data"
    const std::int32_t count = in.ReadInteger();
    in.SkipLine();
    // The rows fill UnitPoints[0..count] and LineAttr[1..count+1]: only 1..20 fits, and a
    // generator needs at least one segment.
    if (count < 1 || count > MaxSegments) {
        result.error = LoadError::BadCount;
        return result;
    }
    in.SkipLine(); // "Data"

    g.GenNo = count;
    for (int i = 0; i <= count; ++i) {
        g.UnitPoints[i] = ReadPoint(in);
        g.LineAttr[i + 1].side = in.ReadInteger();
        g.LineAttr[i + 1].order = in.ReadInteger();
        in.SkipLine();
        if (!IsFinite(g.UnitPoints[i])) {
            result.error = LoadError::NonFinite;
            return result;
        }
    }

    MapGenerator(g, first, last, TLineAttr::Forwards(SideLeft), g.GenPoints.data());
    for (int i = 0; i <= count; ++i) {
        if (!IsFinite(g.GenPoints[i])) {
            result.error = LoadError::NonFinite;
            return result;
        }
    }
    if (!NormalizeGenerator(g)) {
        result.error = WhyNotNormalized(g);
        return result;
    }

    if (in.ReadLine() != ExtensionMarker) {
        return result;
    }
    std::string rest;
    while (!in.AtEnd()) {
        rest += in.ReadLine();
        rest += '\n';
    }
    const ExtensionOutcome extension = ReadExtensionLines(rest, result.figure);
    if (!extension.ok) {
        result.error = LoadError::BadExtension;
        // The line is the file's own text: shown safe and short, however it was written.
        result.detail = TextForMessage(extension.badLine, MessageDetailCharacters);
    }
    return result;
}

} // namespace kelvoran
