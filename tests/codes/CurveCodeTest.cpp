// Curve codes: every example and random generators read back bit for bit, the Koch curve's
// code is short, and damaged codes are refused with the place of the damage and nothing taken
// from them.
#include "CurveCode.h"
#include "DocumentFile.h"
#include "DocumentReader.h"
#include "DocumentWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kelvoran {
namespace {

// Compares only the first ten bytes, the x87 extended value, so the padding a long double carries
// beyond them never counts, while -0 and +0 still differ.
bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// Everything a code carries, compared bit for bit.
void ExpectSame(const Generator& a, const FigureSettings& fa, const Generator& b,
                const FigureSettings& fb, const DocumentLook& la = {},
                const DocumentLook& lb = {}) {
    // GenNo is asserted equal first because both loops index b by a's count. Points run from 0 to
    // GenNo, and rules from 1 to GenNo + 1.
    ASSERT_EQ(a.GenNo, b.GenNo);
    for (int i = 0; i <= a.GenNo; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBits(a.GenPoints[i].x, b.GenPoints[i].x));
        EXPECT_TRUE(SameBits(a.GenPoints[i].y, b.GenPoints[i].y));
        EXPECT_TRUE(SameBits(a.UnitPoints[i].x, b.UnitPoints[i].x));
        EXPECT_TRUE(SameBits(a.UnitPoints[i].y, b.UnitPoints[i].y));
    }
    for (int k = 1; k <= a.GenNo + 1; ++k) {
        EXPECT_EQ(a.LineAttr[k], b.LineAttr[k]) << "rule " << k;
    }
    // Figure and look are compared as whole structs; both looks default to {} so callers checking
    // only the curve pass nothing.
    EXPECT_EQ(fa, fb);
    EXPECT_EQ(la, lb);
}

// Allows only the unreserved characters of RFC 3986 after the prefix, so a code can sit in a URL
// unescaped, and then requires the text to begin with kvr1:.
bool IsUrlSafe(const std::string& code) {
    for (const char c : code.substr(CurveCodePrefix.size())) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain && c != '-' && c != '.' && c != '_' && c != '~') {
            return false;
        }
    }
    return code.rfind("kvr1:", 0) == 0;
}

// Each example goes from document to code to curve, and must come back bit for bit and write the
// same document bytes. The floor of 30 keeps an empty or wrong folder from passing.
TEST(CurveCode, EveryExampleReadsBackBitForBit) {
    int count = 0;
    for (const auto& item : std::filesystem::directory_iterator(KELVORAN_EXAMPLES_DIR)) {
        if (item.path().extension() != ".kvr") {
            continue;
        }
        SCOPED_TRACE(item.path().filename().string());
        const LoadResult doc = LoadDocumentFile(item.path().string());
        ASSERT_EQ(doc.error, LoadError::None);
        const std::string code = EncodeCurveCode(doc.generator, doc.figure, doc.look);
        EXPECT_TRUE(IsUrlSafe(code)) << code;
        const CurveCodeResult back = DecodeCurveCode(code);
        ASSERT_EQ(back.error, CurveCodeError::None) << back.reason;
        ExpectSame(doc.generator, doc.figure, back.generator, back.figure, doc.look, back.look);
        // and so the same document, byte for byte
        EXPECT_EQ(WriteDocument(back.generator, back.figure, back.look),
                  WriteDocument(doc.generator, doc.figure, doc.look));
        ++count;
    }
    EXPECT_GE(count, 30);
}

// The Koch curve as its document keeps it: exactly 1/3 and sqrt 3 / 6.
TEST(CurveCode, KochIsShortAndReadable) {
    const LoadResult doc = LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/koch.kvr");
    const std::string code = EncodeCurveCode(doc.generator, doc.figure);
    EXPECT_LE(code.size(), 40u) << code;
    ASSERT_GT(code.size(), 8u);
    // substr(8) skips the five characters of kvr1: and the three check characters after them (see
    // WithCheck), leaving the body that starts with the mode letter.
    EXPECT_EQ(code.substr(8), "e0.0_1o3.0_1o2.s1o6_2o3.0_1.0");
    const LoadResult snowflake =
        LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/koch-snowflake.kvr");
    const std::string flake = EncodeCurveCode(snowflake.generator, snowflake.figure);
    // With three initiator sides set, the code ends in a settings part after ~~ holding i.3.
    EXPECT_EQ(flake.substr(flake.size() - 5), "~~i.3") << flake;
}

// A document without exact points holds 15-digit roundings: "d" writes them as short.
TEST(CurveCode, DocumentDigitsAreShortToo) {
    // The points are held as 15-digit roundings with no exact values, so the code starts with mode
    // d instead of the e of koch.kvr, and it still reads back bit for bit.
    const LoadResult doc = ParseDocument("Kelvoran\r\nFirstPoint , LastPoint\r\n"
                                         " 0.00000000000000E+0000  0.00000000000000E+0000 "
                                         " 1.00000000000000E+0000  0.00000000000000E+0000\r\n"
                                         "Count of Data\r\n2\r\nData\r\n"
                                         " 0.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n"
                                         " 3.33333333333333E-0001  2.88675134594813E-0001 1 1\r\n"
                                         " 1.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n");
    ASSERT_EQ(doc.error, LoadError::None);
    const std::string code = EncodeCurveCode(doc.generator, doc.figure, doc.look);
    EXPECT_EQ(code.substr(8), "d0.0_1o3.s1o6_1.0");
    const CurveCodeResult back = DecodeCurveCode(code);
    ASSERT_EQ(back.error, CurveCodeError::None) << back.reason;
    ExpectSame(doc.generator, doc.figure, back.generator, back.figure);
}

TEST(CurveCode, ExactThirdsNeedNoDocumentRounding) {
    Generator g = DefaultGenerator();
    g.GenNo = 3;
    g.GenPoints[0] = {0, 0};
    // The third point has a negative zero and -2.5, kept in the code as -0 and -5o2. Of the four
    // rules, the one made from 7 and -3 shows up as numbers in the rule part.
    g.GenPoints[1] = {1.0L / 3, std::sqrt(3.0L) / 6};
    g.GenPoints[2] = {-0.0L, -2.5L};
    g.GenPoints[3] = {1, 0};
    g.LineAttr[1] = MakeAttr(-1, -1);
    g.LineAttr[2] = MakeAttr(0, 1);
    g.LineAttr[3] = MakeAttr(7, -3);
    g.LineAttr[4] = MakeAttr(1, -1);
    ASSERT_TRUE(NormalizeGenerator(g));
    const std::string code = EncodeCurveCode(g, {});
    EXPECT_EQ(code.substr(8), "e0.0_1o3.s1o6_-0.-5o2_1.0~rSn7.-3.l") << code;
    const CurveCodeResult back = DecodeCurveCode(code);
    ASSERT_EQ(back.error, CurveCodeError::None) << back.reason;
    ExpectSame(g, {}, back.generator, back.figure);
}

// Picks one of six kinds with rng() % 6, so that exact fractions, sqrt 3 multiples, doubles,
// signed zeros, wide powers of two and raw 80-bit values all appear.
long double RandomNumber(std::mt19937_64& rng) {
    switch (rng() % 6) {
    case 0: // any bits of a finite, valid 80-bit number
    {
        long double v;
        do {
            unsigned char bytes[16] = {};
            // Bit 63 is the explicit integer bit of the 80-bit format, and setting it keeps the
            // value normal. Any value that is infinite, NaN or outside 1e-2000..1e2000 in
            // magnitude is drawn again.
            const std::uint64_t significand = rng() | (1ULL << 63);
            const unsigned signExponent = static_cast<unsigned>(rng() % 0xFFFF);
            std::memcpy(bytes, &significand, 8);
            bytes[8] = static_cast<unsigned char>(signExponent);
            bytes[9] = static_cast<unsigned char>(signExponent >> 8);
            std::memcpy(&v, bytes, 10);
        } while (!std::isfinite(v) || std::fabs(v) > 1e2000L || std::fabs(v) < 1e-2000L);
        return v;
    }
    case 1:
        // Fractions from -20/1 to 20/30.
        return static_cast<long double>(static_cast<std::int64_t>(rng() % 41) - 20) /
               static_cast<long double>(1 + rng() % 30);
    case 2:
        // Multiples of sqrt 3 over 1 to 12, like the Koch curve's heights.
        return static_cast<long double>(static_cast<std::int64_t>(rng() % 21) - 10) *
               std::sqrt(3.0L) / static_cast<long double>(1 + rng() % 12);
    case 3:
        // A 53-bit integer over 2^53, minus a half: a double-precision value in [-0.5, 0.5).
        return std::ldexp(static_cast<long double>(rng() >> 11), -53) - 0.5L;
    case 4:
        return rng() % 2 ? -0.0L : 0.0L;
    default:
        // A full 64-bit integer scaled by 2^-100 up to 2^99.
        return std::ldexp(static_cast<long double>(rng()), static_cast<int>(rng() % 200) - 100);
    }
}

FigureSettings RandomFigure(std::mt19937_64& rng) {
    FigureSettings f;
    f.initiatorSides = 1 + static_cast<int>(rng() % MaxInitiatorSides);
    f.initiatorInward = rng() % 2;
    f.fill = rng() % 2;
    // the rule of a fill that is off is not kept by documents either
    f.fillRule = f.fill && rng() % 2 ? FillRule::NonZero : FillRule::EvenOdd;
    // Two times in three a random 24-bit colour, otherwise the default left in f.
    f.fillColor = static_cast<std::uint32_t>(rng() % 3 ? rng() & 0xFFFFFF : f.fillColor);
    f.gradient = rng() % 2;
    f.penEndColor = static_cast<std::uint32_t>(rng() % 3 ? rng() & 0xFFFFFF : f.penEndColor);
    return f;
}

TEST(CurveCode, RandomGeneratorsReadBackBitForBit) {
    std::mt19937_64 rng(20261217);
    int tried = 0;
    for (int run = 0; run < 400; ++run) {
        Generator g = DefaultGenerator();
        // The fixed seed makes every run draw the same 400 generators, each with 1 to MaxSegments
        // segments.
        g.GenNo = 1 + static_cast<int>(rng() % MaxSegments);
        for (int i = 0; i <= g.GenNo; ++i) {
            g.GenPoints[i] = {RandomNumber(rng), RandomNumber(rng)};
        }
        for (int k = 1; k <= g.GenNo + 1; ++k) {
            // The rule values include INT32_MIN and INT32_MAX, so the rule part must carry full
            // 32-bit numbers.
            const std::int32_t sides[] = {1, -1, 0, 2, INT32_MIN};
            const std::int32_t orders[] = {1, -1, 0, INT32_MAX};
            g.LineAttr[k] = MakeAttr(sides[rng() % 5], orders[rng() % 4]);
        }
        // Generators the normalizer refuses, or whose unit points come out infinite or NaN, are
        // skipped; more than 300 of the 400 must remain.
        if (!NormalizeGenerator(g)) {
            continue;
        }
        bool finite = true;
        for (int i = 0; i <= g.GenNo; ++i) {
            finite = finite && std::isfinite(g.UnitPoints[i].x) && std::isfinite(g.UnitPoints[i].y);
        }
        if (!finite) {
            continue;
        }
        ++tried;
        const FigureSettings figure = RandomFigure(rng);
        DocumentLook look;
        // Half the runs keep the default look, so codes with and without look settings are both
        // read back.
        if (rng() % 2) {
            look.penColor = static_cast<std::uint32_t>(rng() & 0xFFFFFF);
            look.backgroundColor = static_cast<std::uint32_t>(rng() & 0xFFFFFF);
            look.penWidthItem = static_cast<int>(rng() % (MaxPenWidthItem + 1));
        }
        const std::string code = EncodeCurveCode(g, figure, look);
        SCOPED_TRACE(code);
        EXPECT_TRUE(IsUrlSafe(code));
        const CurveCodeResult back = DecodeCurveCode(code);
        ASSERT_EQ(back.error, CurveCodeError::None) << back.reason;
        ExpectSame(g, figure, back.generator, back.figure, look, back.look);
    }
    EXPECT_GT(tried, 300);
}

// An independent CRC-32 (IEEE, reflected) for building codes with valid check characters.
std::string WithCheck(const std::string& body) {
    // The usual reflected table for polynomial 0xEDB88320 is built on each call; the CRC starts at
    // all ones and is inverted at the end.
    std::uint32_t table[256];
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char b : body) {
        crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    }
    crc = ~crc;
    // Only the low 15 bits are kept, as three five-bit characters with the highest first. The
    // alphabet has no i, l, o or u, which is why an i is a bad check character. The result is
    // kvr1:, then the check, then the body, which therefore starts at index 8.
    const char* alphabet = "0123456789abcdefghjkmnpqrstvwxyz";
    std::string check = {alphabet[(crc >> 10) & 31], alphabet[(crc >> 5) & 31], alphabet[crc & 31]};
    return "kvr1:" + check + body;
}

// position is counted from 1. In kvr2:... the refused 2 is character 4, and text that ends too
// soon is refused one past its end, as kvr1:abc is at 9.
struct Corruption {
    const char* what;
    std::string code;
    CurveCodeError error;
    std::size_t position;
};

TEST(CurveCode, DamagedCodesAreRefusedWithTheirPlace) {
    const std::string koch = WithCheck("d0.0_1o3.0_1o2.s1o6_2o3.0_1.0");
    ASSERT_EQ(DecodeCurveCode(koch).error, CurveCodeError::None);
    std::string changedDigit = koch;
    // Index 15 is the 3 of 1o3, after eight characters of prefix and check and then d0.0_1o. The
    // damage shows only as a check mismatch, reported at character 6, the first check character.
    changedDigit[15] = '4'; // 1o3 -> 1o4
    std::string twentyOneMorePoints;
    // With the first point this makes 22 points. The 1 of the last one is character 94 of 96: 8
    // before the body, 4 for e0.0, and 84 for the rest.
    for (int i = 0; i < 21; ++i) {
        twentyOneMorePoints += "_1.0";
    }
    // Each position points at the offending character: the blank at 16, the % at 13, and the q at
    // 9, where the mode belongs. In ~LLR, two rules are read for the one segment, and the R at 20
    // is the third, matching the GenNo + 1 rules.
    const std::vector<Corruption> table = {
        {"empty", "", CurveCodeError::NotACode, 1},
        {"another version", "kvr2:" + koch.substr(5), CurveCodeError::NotACode, 4},
        {"a blank inside", koch.substr(0, 15) + " " + koch.substr(15), CurveCodeError::BadCharacter,
         16},
        {"percent-encoded", "kvr1:abcd0.0%5F1.0", CurveCodeError::BadCharacter, 13},
        {"a bad check character", "kvr1:aiUd0.0_1.0", CurveCodeError::BadCharacter, 7},
        {"no mode", "kvr1:abcq0.0_1.0", CurveCodeError::BadCharacter, 9},
        {"ends early", "kvr1:abc", CurveCodeError::BadPointCount, 9},
        {"one point", WithCheck("e0.0"), CurveCodeError::BadPointCount, 13},
        {"a point without y", WithCheck("e0.0_1"), CurveCodeError::BadPointCount, 14},
        {"22 points", WithCheck("e0.0" + twentyOneMorePoints), CurveCodeError::BadPointCount, 94},
        {"missing number", WithCheck("e0._1.0"), CurveCodeError::BadNumber, 12},
        {"zero denominator", WithCheck("e0.0_1o0.0"), CurveCodeError::BadNumber, 14},
        {"16 digits", WithCheck("e0.0_1234567890123456.0"), CurveCodeError::BadNumber, 14},
        {"lower-case hex", WithCheck("e0.0_x3fff8.0"), CurveCodeError::BadNumber, 16},
        {"infinity", WithCheck("e0.0_x7FFF8.0"), CurveCodeError::NotFinite, 14},
        {"unnormal", WithCheck("e0.0_x3FFF4.0"), CurveCodeError::NotFinite, 14},
        {"too many rules", WithCheck("e0.0_1.0~LLR"), CurveCodeError::BadRule, 20},
        {"unknown rule", WithCheck("e0.0_1.0~Lx"), CurveCodeError::BadRule, 19},
        {"rule beyond 32 bits", WithCheck("e0.0_1.0~n1.2147483648."), CurveCodeError::BadRule, 21},
        {"four parts", WithCheck("e0.0_1.0~L~i.3~"), CurveCodeError::BadCharacter, 23},
        {"a changed digit", changedDigit, CurveCodeError::CheckMismatch, 6},
        {"cut after a point", koch.substr(0, koch.size() - 4), CurveCodeError::CheckMismatch, 6},
        {"a zero chord", WithCheck("e1.0_0.0_1.0"), CurveCodeError::UnusableChord, 10},
        {"initiator 13", WithCheck("e0.0_1.0~~w.1_i.13"), CurveCodeError::BadSetting, 23},
        {"a setting without value", WithCheck("e0.0_1.0~~i3"), CurveCodeError::BadSetting, 19},
        {"a bad escape", WithCheck("e0.0_1.0~~i.-4"), CurveCodeError::BadSetting, 19},
        {"pen width 11", WithCheck("e0.0_1.0~~L.00FF00_W.11"), CurveCodeError::BadSetting, 28},
        {"rounding beyond a half", WithCheck("e0.0_1.0~~r.0-2E75"), CurveCodeError::BadSetting, 19},
        {"a point among the settings", WithCheck("e0.0_1.0~~exact-5Fpoint-5F1.0x1p-2D1-200x0p-2B0"),
         CurveCodeError::BadSetting, 19},
    };
    for (const Corruption& c : table) {
        SCOPED_TRACE(c.what);
        const CurveCodeResult r = DecodeCurveCode(c.code);
        EXPECT_EQ(r.error, c.error) << r.reason;
        EXPECT_EQ(r.position, c.position) << r.reason;
        EXPECT_NE(r.reason.find("at character " + std::to_string(c.position) + ":"),
                  std::string::npos)
            << r.reason;
        // nothing is taken from a refused code
        ExpectSame(r.generator, r.figure, DefaultGenerator(), FigureSettings{});
    }
}

// The rounding travels as the document's "round" line does, its point escaped.
TEST(CurveCode, CornerRoundingTravelsInTheCode) {
    const LoadResult koch = LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/koch.kvr");
    ASSERT_EQ(koch.error, LoadError::None);
    FigureSettings rounded = koch.figure;
    // 0.25 travels as r.0-2E25, with the point inside the number escaped; with three sides, i.3
    // comes before it, joined by _.
    rounded.cornerRounding = 0.25;
    FigureSettings flake = rounded;
    flake.initiatorSides = 3;
    for (const auto& [figure, ending] :
         std::initializer_list<std::pair<FigureSettings, const char*>>{{rounded, "~~r.0-2E25"},
                                                                       {flake, "~~i.3_r.0-2E25"}}) {
        const std::string code = EncodeCurveCode(koch.generator, figure, koch.look);
        const std::string tail(ending);
        ASSERT_GE(code.size(), tail.size());
        EXPECT_EQ(code.substr(code.size() - tail.size()), tail) << code;
        EXPECT_TRUE(IsUrlSafe(code)) << code;
        const CurveCodeResult back = DecodeCurveCode(code);
        ASSERT_EQ(back.error, CurveCodeError::None) << back.reason;
        ExpectSame(koch.generator, figure, back.generator, back.figure, koch.look, back.look);
        EXPECT_EQ(WriteDocument(back.generator, back.figure, back.look),
                  WriteDocument(koch.generator, figure, koch.look));
    }
    // Sharp corners add nothing to the code.
    EXPECT_EQ(EncodeCurveCode(koch.generator, koch.figure, koch.look).find("r."),
              std::string::npos);
}

TEST(CurveCode, BlanksAroundAPastedCodeAreAllowedAndCounted) {
    const std::string koch = WithCheck("d0.0_1o3.0_1o2.s1o6_2o3.0_1.0");
    // Surrounding blanks and a line ending are skipped, but positions still count them: the two
    // leading characters move the zero denominator's 1 from 14 to 16.
    EXPECT_EQ(DecodeCurveCode("  " + koch + "\r\n").error, CurveCodeError::None);
    const CurveCodeResult r = DecodeCurveCode("\t kvr1:abcd0.0_1o0.0");
    EXPECT_EQ(r.error, CurveCodeError::BadNumber);
    EXPECT_EQ(r.position, 16u);
}

// Damage from a fixed seed: every outcome is a curve that encodes to a code reading back the
// same, or a refusal inside the text with a reason; none takes anything from a refused code.
TEST(CurveCode, FuzzedCodesEndInACurveOrARefusal) {
    std::mt19937_64 rng(18);
    // Besides the code's own characters, the alphabet holds a blank and %, which no code may
    // contain.
    const std::string alphabet = "0123456789abcdefghjkmnpqrstvwxyzABCDEFLRSnosx-._~ %";
    std::vector<std::string> seeds;
    for (const char* name : {"koch.kvr", "gosper-island.kvr", "twindragon.kvr", "cesaro.kvr"}) {
        const LoadResult doc = LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/" + name);
        seeds.push_back(EncodeCurveCode(doc.generator, doc.figure));
    }
    int accepted = 0;
    for (int run = 0; run < 20000; ++run) {
        std::string code = seeds[rng() % seeds.size()];
        for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
            // at may equal the length, so an insert can land at the end, while erase and replace
            // then do nothing.
            const std::size_t at = rng() % (code.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
            case 0:
                code.insert(code.begin() + static_cast<std::ptrdiff_t>(at), c);
                break;
            case 1:
                if (at < code.size()) {
                    code.erase(at, 1);
                }
                break;
            default:
                if (at < code.size()) {
                    code[at] = c;
                }
            }
        }
        // Half the time with the check made right, so that the reader gets past it.
        if (rng() % 2 && code.size() > 8 && code.rfind("kvr1:", 0) == 0) {
            // Keeps the damaged body after the prefix and check and gives it a fresh check, so the
            // damage reaches the later stages of reading.
            code = WithCheck(code.substr(8));
        }
        const CurveCodeResult r = DecodeCurveCode(code);
        // An accepted code need not re-encode to the same text; the curve it gives must encode to
        // a code that reads back identical bits.
        if (r.error == CurveCodeError::None) {
            ++accepted;
            const CurveCodeResult again =
                DecodeCurveCode(EncodeCurveCode(r.generator, r.figure, r.look));
            ASSERT_EQ(again.error, CurveCodeError::None) << code;
            ExpectSame(r.generator, r.figure, again.generator, again.figure, r.look, again.look);
        } else {
            // A refusal must point inside the text or one past its end, give a reason, and leave
            // the default one-segment generator.
            ASSERT_GE(r.position, 1u) << code;
            ASSERT_LE(r.position, code.size() + 1) << code;
            ASSERT_FALSE(r.reason.empty());
            EXPECT_EQ(r.generator.GenNo, 1);
        }
    }
    // More than 100 of the 20000 runs must be accepted, so the accepting branch is exercised and
    // not only refusals.
    EXPECT_GT(accepted, 100);
}

} // namespace
} // namespace kelvoran
