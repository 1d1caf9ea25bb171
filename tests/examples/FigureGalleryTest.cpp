// The whole figures of the gallery against constructions of their own: the snowflake's area
// against its exact series, the twindragon against the paper-folding turtle on the integer
// lattice, the Gosper island's area (which its steps never change) and its length.
#include "BuildFigure.h"
#include "DocumentFile.h"
#include "Initiator.h"
#include "Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace kelvoran {
namespace {

LoadResult LoadExample(const std::string& name) {
    return LoadDocumentFile(std::string(KELVORAN_EXAMPLES_DIR) + "/" + name);
}

// Shoelace area of the closed polyline in the buffer (positive anticlockwise).
long double SignedArea(const Tpolyline& line) {
    long double twice = 0;
    for (int i = 0; i < line.lastPOintNo; ++i) {
        const TPointE& p = line.LinePoints[i];
        const TPointE& q = line.LinePoints[i + 1];
        twice += p.x * q.y - q.x * p.y;
    }
    return twice / 2;
}

long double Length(const Tpolyline& line) {
    long double sum = 0;
    for (int i = 0; i < line.lastPOintNo; ++i) {
        const TPointE& p = line.LinePoints[i];
        const TPointE& q = line.LinePoints[i + 1];
        sum += std::hypot(q.x - p.x, q.y - p.y);
    }
    return sum;
}

void ExpectClosed(const Tpolyline& line) {
    EXPECT_EQ(line.LinePoints[line.lastPOintNo].x, line.LinePoints[0].x);
    EXPECT_EQ(line.LinePoints[line.lastPOintNo].y, line.LinePoints[0].y);
    EXPECT_FALSE(line.Perror);
}

class FigureGalleryTest : public ::testing::Test {
protected:
    std::unique_ptr<Tpolyline> line = std::make_unique<Tpolyline>();
};

// Each step adds, on every side, a triangle of 1/9 the area of the last ones, four times as
// many: A0 (1 + 3/5 (1 - (4/9)^n)) for the side-1 triangle of area A0 = sqrt(3)/4. Outward,
// clockwise; inward, the same bumps are cut out of the triangle instead.
TEST_F(FigureGalleryTest, KochSnowflakeAreaFollowsTheSeries) {
    const LoadResult doc = LoadExample("koch-snowflake.kvr");
    ASSERT_EQ(doc.error, LoadError::None);
    EXPECT_EQ(doc.figure.initiatorSides, 3);
    EXPECT_FALSE(doc.figure.initiatorInward);
    const long double a0 = std::sqrt(3.0L) / 4;
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        const long double grown = 0.6L * (1 - std::pow(4.0L / 9, n));
        BuildFigure(doc.generator, doc.figure, n, *line);
        EXPECT_EQ(line->lastPOintNo, 3 * (1 << (2 * n)));
        ExpectClosed(*line);
        EXPECT_NEAR(static_cast<double>(SignedArea(*line)), static_cast<double>(-a0 * (1 + grown)),
                    1e-13);
        FigureSettings inward = doc.figure;
        inward.initiatorInward = true;
        BuildFigure(doc.generator, inward, n, *line);
        ExpectClosed(*line);
        EXPECT_NEAR(static_cast<double>(SignedArea(*line)), static_cast<double>(a0 * (1 - grown)),
                    1e-13);
    }
}

// The dragon's turns are the paper-folding sequence: turn k (k = 2^j m, m odd) is to the right
// when m = 1 mod 4. At an even depth n the points, scaled by 2^(n/2), are lattice points, the
// first step heading n/2 quarter turns to the left of the chord; the second dragon is the
// first turned half round about the chord's middle.
TEST_F(FigureGalleryTest, TwindragonIsThePaperFoldingTurtleThereAndBack) {
    const LoadResult doc = LoadExample("twindragon.kvr");
    ASSERT_EQ(doc.error, LoadError::None);
    EXPECT_EQ(doc.figure.initiatorSides, 2);
    for (int n = 2; n <= 16; n += 2) {
        SCOPED_TRACE(n);
        BuildFigure(doc.generator, doc.figure, n, *line);
        const long long steps = 1LL << n;
        ASSERT_EQ(line->lastPOintNo, 2 * steps);
        ExpectClosed(*line);
        const long double scale = std::ldexp(1.0L, n / 2);
        const long long size = 1LL << (n / 2); // the chord's length on the lattice
        const int dx[] = {1, 0, -1, 0};
        const int dy[] = {0, 1, 0, -1};
        int heading = (n / 2) % 4;
        long long x = 0, y = 0;
        int wrong = 0;
        for (long long k = 0; k <= steps; ++k) {
            if (k > 0) {
                x += dx[heading];
                y += dy[heading];
                if (k < steps) {
                    long long m = k;
                    while (m % 2 == 0) {
                        m /= 2;
                    }
                    heading = (heading + (m % 4 == 1 ? 3 : 1)) % 4;
                }
            }
            const TPointE& p = line->LinePoints[k];
            const TPointE& q = line->LinePoints[steps + k];
            wrong += p.x * scale != x || p.y * scale != y;
            wrong += q.x * scale != size - x || q.y * scale != -y;
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The island's side steps up and down by the same angle, so every step keeps the hexagon's
// area 3 sqrt(3) / 2, while the length grows by 3 / sqrt(7) per depth.
TEST_F(FigureGalleryTest, GosperIslandKeepsTheHexagonsArea) {
    const LoadResult doc = LoadExample("gosper-island.kvr");
    ASSERT_EQ(doc.error, LoadError::None);
    EXPECT_EQ(doc.figure.initiatorSides, 6);
    const long double hexagon = 3 * std::sqrt(3.0L) / 2;
    for (int n = 1; n <= 9; ++n) { // 6 x 3^9 = 118098 segments fit; 3^10 would not
        SCOPED_TRACE(n);
        BuildFigure(doc.generator, doc.figure, n, *line);
        long long count = 6;
        for (int i = 0; i < n; ++i) {
            count *= 3;
        }
        ASSERT_EQ(line->lastPOintNo, count);
        ExpectClosed(*line);
        EXPECT_NEAR(static_cast<double>(SignedArea(*line)), static_cast<double>(-hexagon), 1e-12);
        EXPECT_NEAR(static_cast<double>(Length(*line)),
                    static_cast<double>(6 * std::pow(3 / std::sqrt(7.0L), n)), 1e-10);
    }
}

} // namespace
} // namespace kelvoran
