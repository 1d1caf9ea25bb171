// Points that 15 digits cannot hold are kept exactly in the extension section; the rows stay as
// they always were and remain the authority when they were edited by hand.
#include "DocumentReader.h"
#include "DocumentWriter.h"
#include "ExactNumber.h"
#include "ExtensionSection.h"
#include "NumberFormat.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvoran {
namespace {

using samples::PlainRows;
using samples::RowsOf;

bool SameBits(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

void ExpectSameBits(const Generator& actual, const Generator& expected) {
    ASSERT_EQ(actual.GenNo, expected.GenNo);
    for (int i = 0; i <= expected.GenNo; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBits(actual.GenPoints[i].x, expected.GenPoints[i].x));
        EXPECT_TRUE(SameBits(actual.GenPoints[i].y, expected.GenPoints[i].y));
        EXPECT_TRUE(SameBits(actual.UnitPoints[i].x, expected.UnitPoints[i].x));
        EXPECT_TRUE(SameBits(actual.UnitPoints[i].y, expected.UnitPoints[i].y));
    }
    for (int k = 1; k <= expected.GenNo + 1; ++k) {
        EXPECT_EQ(actual.LineAttr[k], expected.LineAttr[k]);
    }
}

// The generator through the given points, normalized as the editor leaves it.
Generator Through(std::vector<TPointE> points) {
    Generator g;
    InitGenerator(g);
    g.GenNo = static_cast<int>(points.size()) - 1;
    for (int i = 0; i <= g.GenNo; ++i) {
        g.GenPoints[i] = points[i];
        g.LineAttr[i + 1] = MakeAttr(i % 2 == 0 ? 1 : -1, 1);
    }
    EXPECT_TRUE(NormalizeGenerator(g));
    return g;
}

const long double SqrtThreeSixths = std::sqrt(3.0L) / 6;

// The point typed as sqrt(3)/6, the apex of a triangle's inner point on the unit chord.
Generator TypedApex() {
    return Through({{0, 0}, {0.5L, SqrtThreeSixths}, {1, 0}});
}

struct RoundTripCase {
    const char* name;
    Generator generator;
};

std::vector<RoundTripCase> RoundTripCases() {
    return {
        {"sqrt(3)/6 typed", TypedApex()},
        {"thirds on a chord of three", Through({{0, 0}, {1, 0}, {2, 1}, {3, 0}})},
        {"a third as the first point", Through({{1.0L / 3, 0}, {0.5L, 0.25L}, {1, 0}})},
        {"all 64 bits",
         Through({{0, 0}, {1 + 0x1p-63L, 2 - 0x1p-63L}, {3, -0x1.fffffffffffffffep-2L}})},
        {"subnormal coordinates",
         Through({{0, 0}, {0.5L, 0x1p-16440L}, {1, 0}, {1.5L, -0x1.8p-16444L}, {2, 0}})},
        {"negative zero", Through({{-0.0L, -0.0L}, {-0.0L, 0.5L}, {1, -0.0L}})},
        {"huge coordinates", Through({{0x1.23456789abcdef01p+8000L, -0x1.fedcba9876543210p+7999L},
                                      {0x1.5555555555555556p+8001L, 0x1p+7990L},
                                      {0x1.999999999999999ap+8001L, 0}})},
        {"tiny coordinates", Through({{0x1.5555555555555556p-8000L, 0},
                                      {0x1.2492492492492492p-7999L, 0x1p-8001L},
                                      {0x1.999999999999999ap-7998L, -0x1p-8003L}})},
        {"a chord below the rows' resolution", Through({{1 - 0x1p-60L, 0}, {1, 0}})},
    };
}

TEST(ExactPoints, SaveAndOpenGiveBackEveryBitWithTheRowsAsTheyWere) {
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::string written = WriteDocument(c.generator);
        EXPECT_EQ(RowsOf(written), PlainRows(c.generator));
        EXPECT_NE(written.find("\r\n[Kelvoran extensions]\r\nexact_point_"), std::string::npos);
        const LoadResult loaded = ParseDocument(written);
        ASSERT_EQ(loaded.error, LoadError::None);
        ExpectSameBits(loaded.generator, c.generator);
        // And once more: what was read writes the same document.
        EXPECT_EQ(WriteDocument(loaded.generator), written);
    }
}

TEST(ExactPoints, TypedSquareRootIsKeptOnItsOwnLine) {
    const std::string written = WriteDocument(TypedApex());
    EXPECT_EQ(written.substr(RowsOf(written).size()),
              "[Kelvoran extensions]\r\nexact_point_1=0x1p-1 " +
                  std::string(SqrtThreeSixths == 0x1.279a74590331c4d2p-2L
                                  ? "0x1.279a74590331c4d2p-2"
                                  : "(sqrt(3)/6 not correctly rounded here)") +
                  "\r\n");
    // Only the points the rows lose are kept.
    const std::string thirds = WriteDocument(Through({{0, 0}, {1, 0}, {2, 1}, {3, 0}}));
    EXPECT_EQ(thirds.substr(RowsOf(thirds).size()),
              "[Kelvoran extensions]\r\nexact_point_1=0x1p+0 0x0p+0\r\n"
              "exact_point_2=0x1p+1 0x1p+0\r\n");
}

TEST(ExactPoints, PointsTheRowsHoldWriteThePlainDocument) {
    for (const Generator& g : {DefaultGenerator(), samples::TwoSegmentGenerator(),
                               Through({{0, 0}, {0.5L, 0.25L}, {0.75L, -0.125L}, {1, 0}}),
                               Through({{0.1L, 0.2L}, {0.3L, 0.4L}, {0.5L, 0.2L}})}) {
        const std::string written = WriteDocument(g);
        EXPECT_EQ(written, PlainRows(g));
    }
}

// The rows of the apex document with one line replaced.
std::string ApexWithLine(const std::string& from, const std::string& to) {
    std::string text = WriteDocument(TypedApex());
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

const std::string ApexRow = " 5.00000000000000E-0001  2.88675134594813E-0001 -1 1";
const std::string ApexLine3 = " 0.00000000000000E+0000  0.00000000000000E+0000  "
                              "1.00000000000000E+0000  0.00000000000000E+0000";

TEST(ExactPoints, RowsEditedByHandOverruleTheExactPoints) {
    struct EditCase {
        const char* name;
        std::string document;
        TPointE expected; // GenPoints[1] once loaded
    };
    const EditCase cases[] = {
        // The row itself was changed: the exact point no longer rounds to it.
        {"row moved",
         ApexWithLine(ApexRow, " 5.00000000000000E-0001  3.00000000000000E-0001 -1 1"),
         {0.5L, 0.3L}},
        {"row moved in the last digit",
         ApexWithLine(ApexRow, " 5.00000000000000E-0001  2.88675134594812E-0001 -1 1"),
         {0.5L, 0.288675134594812L}},
        // The chord was changed: the exact point normalizes elsewhere on the new chord, and the
        // row, laid on it, decides.
        {"chord stretched",
         ApexWithLine(ApexLine3, " 0.00000000000000E+0000  0.00000000000000E+0000  "
                                 "2.00000000000000E+0000  0.00000000000000E+0000"),
         {1.0L, 2 * 0.288675134594813L}},
        // The same values in other words keep the exact point.
        {"row rewritten in short form",
         ApexWithLine(ApexRow, "0.5 0.288675134594813 -1 1"),
         {0.5L, SqrtThreeSixths}},
        // With the count cut to one, the apex row is the last point: the exact point, now the
        // end of the chord, no longer normalizes to that row.
        {"count cut",
         ApexWithLine("Count of Data\r\n2\r\n", "Count of Data\r\n1\r\n"),
         {0.5L, 0.288675134594813L}},
        // A point beyond the count is not the document's.
        {"point beyond the count",
         ApexWithLine("exact_point_1=", "exact_point_2=0x1p+0 0x0p+0\r\nexact_point_1="),
         {0.5L, SqrtThreeSixths}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadResult loaded = ParseDocument(c.document);
        ASSERT_EQ(loaded.error, LoadError::None);
        EXPECT_TRUE(SameBits(loaded.generator.GenPoints[1].x, c.expected.x));
        EXPECT_TRUE(SameBits(loaded.generator.GenPoints[1].y, c.expected.y));
    }
}

TEST(ExactPoints, ExactValueThatStillRoundsToTheRowIsTaken) {
    // One step above sqrt(3)/6 still rounds to 2.88675134594813E-0001, so it is what the point
    // becomes: the rule is the rounding, not the bits the writer happened to have.
    const long double above = std::nextafter(SqrtThreeSixths, 1.0L);
    const std::string document =
        ApexWithLine("exact_point_1=0x1p-1 " + FormatExactNumber(SqrtThreeSixths),
                     "exact_point_1=0x1p-1 " + FormatExactNumber(above));
    const LoadResult loaded = ParseDocument(document);
    ASSERT_EQ(loaded.error, LoadError::None);
    EXPECT_TRUE(SameBits(loaded.generator.GenPoints[1].y, above));
}

TEST(ExactPoints, FirstPointEditedByHandLetsGoOfItsExactValueAndTheOthersFollow) {
    // The first point (1/3, 0) and the interior point are both kept exactly.
    const Generator g = Through({{1.0L / 3, 0}, {0.5L, SqrtThreeSixths}, {1, 0}});
    std::string text = WriteDocument(g);
    ASSERT_NE(text.find("exact_point_0="), std::string::npos);
    ASSERT_NE(text.find("exact_point_1="), std::string::npos);
    // Line 3's first point moved to (0, 0): the exact first point disagrees with it, and the
    // interior point, normalized on the chord the rows now give, disagrees with its row.
    const std::string from = FormatNumber(1.0L / 3);
    text.replace(text.find(from), from.size(), FormatNumber(0));
    const LoadResult loaded = ParseDocument(text);
    ASSERT_EQ(loaded.error, LoadError::None);
    const LoadResult rowsAlone = ParseDocument(RowsOf(text));
    ASSERT_EQ(rowsAlone.error, LoadError::None);
    ExpectSameBits(loaded.generator, rowsAlone.generator);
}

TEST(ExactPoints, BadExactPointsRefuseTheDocument) {
    const std::string rows = RowsOf(WriteDocument(TypedApex()));
    for (const std::string line : {"exact_point_1=0x1p-1", "exact_point_1=0x1p-1  0x1p-2",
                                   "exact_point_1=0.5 0.25", "exact_point_1=0x1p-1 0x1p-2 0x1p-3",
                                   "exact_point_21=0x1p-1 0x1p-2", "exact_point_01=0x1p-1 0x1p-2",
                                   "exact_point_=0x1p-1 0x1p-2", "exact_point_x=0x1p-1 0x1p-2",
                                   "exact_point_1=0x1p+16384 0x0p+0", "exact_point_1=nan 0x0p+0"}) {
        const LoadResult r = ParseDocument(rows + "[Kelvoran extensions]\r\n" + line + "\r\n");
        EXPECT_EQ(r.error, LoadError::BadExtension) << line;
        EXPECT_EQ(r.detail, line);
    }
}

TEST(ExactPoints, PointGivenTwiceKeepsItsLastLine) {
    const std::string rows = RowsOf(WriteDocument(TypedApex()));
    const LoadResult r = ParseDocument(rows +
                                       "[Kelvoran extensions]\r\nexact_point_1=0x1p-1 0x1p-2\r\n"
                                       "exact_point_1=0x1p-1 " +
                                       FormatExactNumber(SqrtThreeSixths) + "\r\n");
    ASSERT_EQ(r.error, LoadError::None);
    EXPECT_TRUE(SameBits(r.generator.GenPoints[1].y, SqrtThreeSixths));
}

} // namespace
} // namespace kelvoran
