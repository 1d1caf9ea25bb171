// Feeds arbitrary bytes to the document reader. Besides the sanitizers' checks, a document that
// loads must give a usable generator, and writing that generator must give a document that
// loads again with the same count and rules; a refused extension line is shown short and safe.
#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "MessageText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool IsFinite(const kelvoran::TPointE& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void CheckUsable(const kelvoran::Generator& g) {
    Require(g.GenNo >= 1 && g.GenNo <= kelvoran::MaxSegments, "count within 1..20");
    for (int i = 0; i <= g.GenNo; ++i) {
        Require(IsFinite(g.GenPoints[i]), "finite generator points");
        Require(IsFinite(g.UnitPoints[i]), "finite normalized points");
    }
    Require(g.UnitPoints[0].x == 0 && g.UnitPoints[0].y == 0, "normalized start (0, 0)");
    Require(g.UnitPoints[g.GenNo].x == 1 && g.UnitPoints[g.GenNo].y == 0, "normalized end (1, 0)");
}

// A refused line reaches terminals and dialogs: short, and with nothing a terminal acts on.
void CheckShownDetail(const std::string& detail) {
    // At most four bytes a shown character, and the note of the length.
    Require(!detail.empty(), "a refused line is shown");
    Require(detail.size() <= 4 * kelvoran::MessageDetailCharacters + 40, "a short detail");
    for (std::size_t i = 0; i < detail.size(); ++i) {
        const auto byte = static_cast<unsigned char>(detail[i]);
        Require(byte >= 0x20 && byte != 0x7F, "no C0 control or DEL in the detail");
        // U+0080..U+009F are 0xC2 0x80..0x9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < detail.size() &&
                        static_cast<unsigned char>(detail[i + 1]) <= 0x9F;
        Require(!c1, "no C1 control in the detail");
    }
}

bool SameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

bool IsBelowWrittenResolution(const kelvoran::Generator& g) {
    const kelvoran::TPointE& a = g.GenPoints[0];
    const kelvoran::TPointE& b = g.GenPoints[g.GenNo];
    const long double size = std::fmax(std::fmax(std::fabs(a.x), std::fabs(a.y)),
                                       std::fmax(std::fabs(b.x), std::fabs(b.y)));
    const long double chord = std::fmax(std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return chord <= 1e-14L * size || chord < 1e-2400L;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kelvoran::LoadResult first = kelvoran::ParseDocument(bytes);
    if (first.error == kelvoran::LoadError::BadExtension) {
        CheckShownDetail(first.detail);
    }
    if (first.error != kelvoran::LoadError::None) {
        return 0;
    }
    const kelvoran::Generator& g = first.generator;
    CheckUsable(g);

    const std::string written = kelvoran::WriteDocument(g, first.figure, first.look);
    const kelvoran::LoadResult again = kelvoran::ParseDocument(written);
    if (again.error == kelvoran::LoadError::ZeroChord ||
        again.error == kelvoran::LoadError::ChordTooShort) {
        // 15 digits cannot keep apart the ends of a chord much shorter than the ends' own
        // size, and the square of a chord below about 1e-2466 underflows. Any other refusal
        // of a written document is a fault.
        Require(IsBelowWrittenResolution(g), "a written document loads");
        return 0;
    }
    Require(again.error == kelvoran::LoadError::None, "a written document loads");
    CheckUsable(again.generator);
    Require(again.generator.GenNo == g.GenNo, "same count after a round trip");
    for (int k = 1; k <= g.GenNo + 1; ++k) {
        Require(again.generator.LineAttr[k] == g.LineAttr[k], "same rules after a round trip");
    }
    Require(again.figure == first.figure, "same figure settings after a round trip");
    Require(again.look == first.look, "same look after a round trip");
    // Points the rows cannot hold are kept exactly: every bit comes back.
    for (int i = 0; i <= g.GenNo; ++i) {
        const kelvoran::TPointE& p = again.generator.GenPoints[i];
        Require(SameBits(p.x, g.GenPoints[i].x) && SameBits(p.y, g.GenPoints[i].y),
                "the same points to the last bit after a round trip");
    }
    return 0;
}
