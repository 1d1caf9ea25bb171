#include "DocumentWriter.h"

#include "DocumentSamples.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvoran {
namespace {

TEST(DocumentWriter, DefaultGeneratorGivesTheKnownBytes) {
    const std::string bytes = WriteDocument(DefaultGenerator());
    EXPECT_EQ(bytes.size(), 261u);
    EXPECT_EQ(bytes, samples::DefaultDocument);
}

TEST(DocumentWriter, TwoSegmentGeneratorWritesSideBeforeOrder) {
    EXPECT_EQ(WriteDocument(samples::TwoSegmentGenerator()), samples::TwoSegmentDocument);
}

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
    ASSERT_GE(bytes.size(), lastRow.size());
    EXPECT_EQ(bytes.substr(bytes.size() - lastRow.size()), lastRow);
}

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
