/*
 * Tests WriteDocument's plain layout and its keeping of exact points. A document starts with a
 * title line, a line with the first and last generator points, the segment count and a label. Then
 * come one row per unit point, each with its side and order, and every line ends in CRLF. The last
 * two tests cover points near the top of the long double range. There the 15-digit rows read back
 * as non-finite on their own, and the written document still restores every point, while ordinary
 * generators keep the plain form unchanged.
 */
#include "DocumentWriter.h"
#include "DocumentReader.h"
#include "NumberFormat.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelvoran {
namespace {

// The 261 bytes are the nine lines of the sample, each ending in CRLF.
TEST(DocumentWriter, DefaultGeneratorGivesTheKnownBytes) {
    const std::string bytes = WriteDocument(DefaultGenerator());
    EXPECT_EQ(bytes.size(), 261u);
    EXPECT_EQ(bytes, samples::DefaultDocument);
}

// Row i is followed by the side and then the order of LineAttr[i + 1], so the middle row's "1 -1"
// comes from LineAttr[2] = (1, -1).
TEST(DocumentWriter, TwoSegmentGeneratorWritesSideBeforeOrder) {
    EXPECT_EQ(WriteDocument(samples::TwoSegmentGenerator()), samples::TwoSegmentDocument);
}

// Six heading lines and 21 rows make 27 lines, each ending in CR and LF. The last row is the unit
// end (1, 0) carrying the spare rule LineAttr[21] = (-1, -1).
TEST(DocumentWriter, TwentySegmentsGiveTwentyOneRowsAndTheSpareRule) {
    Generator g;
    InitGenerator(g);
    g.GenNo = 20;
    for (int i = 0; i <= 20; ++i) {
        g.GenPoints[i] = PointE(i, i % 2 == 0 ? 0 : 1);
    }
    g.LineAttr[21] = MakeAttr(-1, -1);
    NormalizeGenerator(g);
    const std::string bytes = WriteDocument(g);

    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 27);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 27);
    EXPECT_NE(bytes.find("\r\n20\r\n"), std::string::npos);
    const std::string lastRow = " 1.00000000000000E+0000  0.00000000000000E+0000 -1 -1\r\n";
    // This guard keeps substr from starting outside the text.
    ASSERT_GE(bytes.size(), lastRow.size());
    EXPECT_EQ(bytes.substr(bytes.size() - lastRow.size()), lastRow);
}

// Each number has a sign position, blank when positive and '-' when negative, so the fields keep
// their width whatever the sign.
TEST(DocumentWriter, NegativeCoordinatesTakeTheSignPosition) {
    Generator g;
    InitGenerator(g);
    g.GenPoints[0] = PointE(-0.5L, 0);
    g.GenPoints[1] = PointE(0.5L, -12.5L);
    NormalizeGenerator(g);
    const std::string bytes = WriteDocument(g);
    EXPECT_NE(bytes.find("\r\n-5.00000000000000E-0001  0.00000000000000E+0000  "
                         "5.00000000000000E-0001 -1.25000000000000E+0001\r\n"),
              std::string::npos);
}

} // namespace
} // namespace kelvoran

namespace kelvoran {
namespace {

// Documents written by hand with more digits than the writer keeps: a chord of length about 1
// and a point within about 1e-15 of the largest extended value. Rounded to 15 digits, the
// chord and the normalized point both grow a little and the rebuilt point overflows.
TEST(DocumentWriter, DocumentNearTheTopOfTheRangeReadsBack) {
    // Each case holds a chord and a middle point written by hand with more digits than the rows
    // keep.
    const char* const cases[][2] = {
        {"0.8835792707080297122852058 0.4750459397968807904837074",
         "1.012819752145617838052155e+4932 -6.206240969531890709880882e+4931"},
        {"-0.7635981117063820498239851 0.7876431531329095111939979",
         "-8.994757771446983603611163e+4931 -6.384788446438125350258233e+4931"},
        {"0.3179169699417511885553445 0.8453990105612297733367853",
         "1.106985170874196598034519e+4932 7.985963355172558815265165e+4931"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        // The label lines are only skipped, so "x" serves for each, and bare line feeds are taken
        // too.
        const std::string source = std::string("Kelvoran\nx\n0 0 ") + c[0] +
                                   "\nx\n2\nx\n0 0 1 1\n" + c[1] + " 1 1\n1 0 1 1\n";
        const LoadResult loaded = ParseDocument(source);
        ASSERT_EQ(loaded.error, LoadError::None);
        const Generator& g = loaded.generator;
        // The fault: the rounded form is refused when read back.
        ASSERT_EQ(ParseDocument(samples::PlainRows(g)).error, LoadError::NonFinite);

        // The rows the writer gives for such a generator read back on their own, unlike PlainRows,
        // and stay the same length as those rows.
        const std::string written = WriteDocument(g);
        const LoadResult again = ParseDocument(samples::RowsOf(written));
        ASSERT_EQ(again.error, LoadError::None);
        EXPECT_EQ(again.generator.GenNo, 2);
        EXPECT_EQ(samples::RowsOf(WriteDocument(again.generator)).size(),
                  samples::PlainRows(g).size());
        // With its exact points the document gives back every bit.
        const LoadResult whole = ParseDocument(written);
        ASSERT_EQ(whole.error, LoadError::None);
        for (int i = 0; i <= 2; ++i) {
            EXPECT_EQ(whole.generator.GenPoints[i].x, g.GenPoints[i].x);
            EXPECT_EQ(whole.generator.GenPoints[i].y, g.GenPoints[i].y);
        }
    }
}

// When 15 digits hold every point, the writer gives exactly PlainRows and adds no section.
TEST(DocumentWriter, OrdinaryDocumentsKeepTheRoundedForm) {
    for (const Generator& g : {DefaultGenerator(), samples::TwoSegmentGenerator()}) {
        EXPECT_EQ(WriteDocument(g), samples::PlainRows(g));
    }
}

} // namespace
} // namespace kelvoran
