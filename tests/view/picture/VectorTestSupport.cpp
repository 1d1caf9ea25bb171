/*
 * Builds the expected coordinates and the test figures for vector-export tests, and compares
 * coordinates read back from a file with them. PictureUnits maps a world point through WorldToMeta
 * and then the picture fit, in long double. DistinctPictureUnits applies it to every buffer point,
 * and Joined turns the runs read from a file into one list that can be compared.
 */
#include "VectorTestSupport.h"

#include "PictureFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kelvoran::picturetest {

TPointE PictureUnits(const Tpolyline& line, const ViewState& view, bool fit, TPointE p) {
    // The fit depends on the whole line, not on p, and it is recomputed on every call.
    const PictureFit f = ComputePictureFit(line, view, fit);
    const TPointE m = WorldToMeta(view, p);
    return TPointE{f.f * m.x + f.ox, f.f * m.y + f.oy};
}

std::vector<long double> DistinctPictureUnits(const Tpolyline& line, const ViewState& view,
                                              bool fit) {
    std::vector<long double> out;
    for (int i = 0; i <= line.lastPOintNo; ++i) {
        const TPointE p = PictureUnits(line, view, fit, line.LinePoints[i]);
        const std::size_t n = out.size();
        // Repeats are judged after rounding to double, as the file stores them: two long doubles
        // that differ only below double precision count as one point. Because pairs are pushed
        // together, n > 0 means at least two values.
        if (n > 0 && static_cast<double>(out[n - 2]) == static_cast<double>(p.x) &&
            static_cast<double>(out[n - 1]) == static_cast<double>(p.y)) {
            continue;
        }
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

std::unique_ptr<Tpolyline> Square(int cuts, long double side) {
    auto line = std::make_unique<Tpolyline>();
    line->Init();
    // Centres the square on (0.5, 0). With the default side of 0.5, the first corner is (0.25,
    // -0.25).
    const long double x0 = 0.5L - side / 2;
    const long double y0 = -side / 2;
    const TPointE corners[] = {{x0, y0}, {x0 + side, y0}, {x0 + side, y0 + side}, {x0, y0 + side}};
    line->add(corners[0]);
    for (int c = 0; c < 4; ++c) {
        const TPointE a = corners[c];
        const TPointE b = corners[(c + 1) % 4];
        for (int k = 1; k <= cuts; ++k) {
            // k runs up to cuts, so each side ends on the next corner and the last point equals
            // the first. With cuts 5 there are 21 points.
            line->add(TPointE{a.x + (b.x - a.x) * k / cuts, a.y + (b.y - a.y) * k / cuts});
        }
    }
    return line;
}

std::uint32_t Rgb(int r, int g, int b) {
    // Red goes in the low byte and blue in bits 16 to 23. The components are not clamped.
    return static_cast<std::uint32_t>(r | (g << 8) | (b << 16));
}

std::vector<double> Joined(const std::vector<ReadPath>& paths) {
    std::vector<double> xy;
    for (const ReadPath& p : paths) {
        std::size_t from = 0;
        if (!xy.empty()) {
            // Each later run must begin at the last point so far, and that point is then skipped.
            EXPECT_EQ(p.xy[0], xy[xy.size() - 2]) << "runs share their joining point";
            EXPECT_EQ(p.xy[1], xy[xy.size() - 1]);
            from = 2;
        }
        xy.insert(xy.end(), p.xy.begin() + static_cast<std::ptrdiff_t>(from), p.xy.end());
    }
    return xy;
}

void ExpectSameCoordinates(const std::vector<double>& read,
                           const std::vector<long double>& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const long double e = expected[i];
        // The tolerance is relative, 1e-9 times |e|, for |e| of 1 or more, and an absolute 1e-9
        // below that.
        ASSERT_LE(std::fabs(read[i] - e), 1e-9L * std::max(std::fabs(e), 1.0L))
            << "coordinate " << i << ": " << read[i] << " for " << static_cast<double>(e);
    }
}

} // namespace kelvoran::picturetest
