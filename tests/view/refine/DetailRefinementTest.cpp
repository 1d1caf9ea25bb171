// The sharp detail picture: the budgeted picture refined without a budget, held against the same
// view expanded by the plain recursion to quarter-pixel chords and drawn in one piece with the
// same round pen; the picture pipeline's choice of what to refine; and a refinement stopped by
// its flag.
#include "DetailRefinement.h"
#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "ShownPicture.h"
#include "TestGenerators.h"

#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::testgen;

namespace {

// Small images, with the pen about as wide in pixels as the default pen on a 1200-pixel image
// (three pixels): 100 picture units over 200 pixels, two and a half.
constexpr int Width = 200;
constexpr int Height = 160;
constexpr int PenItem = 10;

PictureRequest SteepRequest(long double magnify, TPointE centre) {
    PictureRequest r;
    r.generator = SteepCurve();
    r.look.penWidthItem = PenItem;
    r.depth = 9;
    SetPictureSize(r.view, Width, Height);
    ResetViewState(r.view, Width, Height);
    r.view.CenterE = centre;
    r.view.Center = TPoint{Width / 2, Height / 2};
    r.view.Scale *= magnify;
    r.width = Width;
    r.height = Height;
    r.detail = true;
    return r;
}

struct Difference {
    double mean = 0;     // mean absolute difference over the channels of every pixel
    double farShare = 0; // share of pixels with a channel off by more than 32
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    long long sum = 0;
    long long far = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int dr = std::abs(qRed(ra[x]) - qRed(rb[x]));
            const int dg = std::abs(qGreen(ra[x]) - qGreen(rb[x]));
            const int db = std::abs(qBlue(ra[x]) - qBlue(rb[x]));
            sum += dr + dg + db;
            far += (dr > 32 || dg > 32 || db > 32) ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(a.width()) * a.height();
    d.mean = static_cast<double>(sum) / (3 * pixels);
    d.farShare = static_cast<double>(far) / pixels;
    return d;
}

// The same view expanded by the plain recursion to quarter-pixel chords with no budget at all,
// drawn in one piece by the screen painter.
QImage Reference(const PictureRequest& r, const DetailView& detail, const PictureStyle& style) {
    DetailLimits limits;
    limits.pixelSize = 0.25L;
    limits.pointBudget = std::size_t{1} << 26;
    limits.drawingBudget = 0;
    // Everything the pen can reach from outside the image.
    limits.margin = 0.5L * PenItem * 10 / r.view.Mscale + 2;
    const DetailCurve curve = ExpandForViewReference(r.generator, detail, limits);
    EXPECT_FALSE(curve.budgetMet);
    return CurvePicture::BuildDetail(curve, detail, r.view, style).toImage(QSize(Width, Height));
}

} // namespace

// What sharp means here: a mean difference of at most 2 levels and at most 1.5 % of pixels off by
// more than 32, at every magnification, where the budgeted picture is far from it.
TEST(DetailRefinement, SharpPictureMatchesTheQuarterPixelReference) {
    struct Case {
        std::string name;
        long double magnify;
        TPointE centre;
    };
    const Case cases[] = {
        {"whole", 1, {0.5L, 0}},
        {"1e3", 1e3L, {0.4L, 0.1L}},
        {"1e6", 1e6L, {0.4L, 0.1L}},
        {"1e15", 1e15L, {1.0L / 3, 1.0L / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRequest request = SteepRequest(c.magnify, c.centre);
        const ShownPicture quick = BuildShownPicture(request);
        EXPECT_TRUE(quick.refined.isNull()); // the budgeted picture alone, within a frame
        QImage budgeted(Width, Height, QImage::Format_RGB32);
        quick.paintOnto(budgeted);
        if (!quick.refinement) {
            // Sharp within the budget already: nothing to refine.
            EXPECT_FALSE(quick.Has(PictureNote::DrawnCoarser));
            EXPECT_LE(quick.detailCurve.pixelSize, RefinedPixelSize);
        }
        const QImage reference = Reference(request, quick.detailView, quick.style);
        const QImage sharp =
            quick.refinement ? RefineDetailImage(*quick.refinement, RefinedPixelSize) : budgeted;
        ASSERT_EQ(sharp.size(), QSize(Width, Height));
        const Difference d = Compare(sharp, reference);
        EXPECT_LE(d.mean, 2.0);
        EXPECT_LE(d.farShare, 0.015);
        const Difference b = Compare(budgeted, reference);
        RecordProperty(c.name + "_budgeted_mean", std::to_string(b.mean));
        RecordProperty(c.name + "_budgeted_far", std::to_string(b.farShare));
        RecordProperty(c.name + "_sharp_mean", std::to_string(d.mean));
        RecordProperty(c.name + "_sharp_far", std::to_string(d.farShare));
        if (!quick.refinement) {
            continue;
        }
        // The first step, two-pixel chords, lies close to the sharp picture already.
        const Difference first =
            Compare(RefineDetailImage(*quick.refinement, FirstRefinementPixelSize), reference);
        RecordProperty(c.name + "_first_step_mean", std::to_string(first.mean));
        RecordProperty(c.name + "_first_step_far", std::to_string(first.farShare));
        EXPECT_LE(d.mean, b.mean);

        if (c.magnify != 1e3L) {
            continue;
        }
        // Asked for sharp, the pipeline draws the same image.
        PictureRequest sharpRequest = request;
        sharpRequest.refine = true;
        const ShownPicture refined = BuildShownPicture(sharpRequest);
        ASSERT_FALSE(refined.refined.isNull());
        EXPECT_EQ(refined.refined, sharp);
        QImage shown(Width, Height, QImage::Format_RGB32);
        refined.paintOnto(shown);
        EXPECT_EQ(shown, sharp);
    }
}

// Only a detail picture drawn coarser than the sharp size is refined, and only in one colour
// without fill; a flag set before the refinement starts stops it with nothing made; the steps
// one after the other end at the sharp picture made at once.
TEST(DetailRefinement, WhatIsRefinedAndCancel) {
    const PictureRequest steep = SteepRequest(1e3L, {0.4L, 0.1L});
    struct Case {
        std::string name;
        PictureRequest request;
        bool refined;
    };
    PictureRequest fixed = steep;
    fixed.detail = false;
    PictureRequest gradient = steep;
    gradient.figure.gradient = true;
    PictureRequest sparse = SteepRequest(1, {0.5L, 0.1L});
    sparse.generator =
        MakeGenerator({{0, 0}, {1.0L / 3, 0}, {0.5L, 0.2886751345948129L}, {2.0L / 3, 0}, {1, 0}},
                      {TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft),
                       TLineAttr::Forwards(SideLeft), TLineAttr::Forwards(SideLeft)});
    const Case cases[] = {
        {"steep", steep, true},
        {"fixed depth", fixed, false},
        {"colour along the curve", gradient, false},
        {"Koch: sharp within the budget", sparse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownPicture shown = BuildShownPicture(c.request);
        EXPECT_EQ(shown.refinement.has_value(), c.refined);
        if (shown.refinement) {
            // Coarse to fine, each finer than the budgeted picture, the last one sharp.
            const std::vector<long double> steps = shown.refinement->Steps();
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.back(), RefinedPixelSize);
            for (const long double step : steps) {
                EXPECT_LT(step, shown.refinement->budgetedPixelSize);
            }
            std::atomic<bool> cancel{true};
            EXPECT_TRUE(RefineDetailImage(*shown.refinement, RefinedPixelSize, &cancel).isNull());
            // Step by step, each from the pixels the one before settled, as the window refines:
            // the same sharp picture as made at once.
            SettledPixels settled;
            QImage last;
            for (const long double step : steps) {
                last = RefineDetailImage(*shown.refinement, step, nullptr, &settled);
                ASSERT_FALSE(last.isNull());
            }
            EXPECT_EQ(last, RefineDetailImage(*shown.refinement, RefinedPixelSize));
        }
    }
}
