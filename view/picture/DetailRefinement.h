#pragma once

#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "Generator.h"
#include "ViewTransform.h"

#include <QImage>

#include <atomic>
#include <optional>
#include <vector>

namespace kelvoran {

// The chord sizes a budgeted detail picture is refined to, in pixels, coarse to fine: the first
// step is quick and already close to the sharp picture, the last one is the sharp picture.
inline constexpr long double RefinedPixelSize = 0.5L;
inline constexpr long double FirstRefinementPixelSize = 2;

// What refining a detail picture needs, by value, so that another thread can do it while the
// window goes on: the view the budgeted picture was expanded for, and how it is drawn.
struct DetailRefinement {
    Generator generator;
    DetailView detailView;
    ViewState view;
    PictureStyle style;
    long double rho = 1;
    long double margin = 1;
    int width = 0;
    int height = 0;
    long double budgetedPixelSize = 0; // the chords of the budgeted picture

    // The chord sizes still to draw, coarse to fine, finer than the budgeted picture.
    std::vector<long double> Steps() const;
};

// The picture of the same view without a budget, its chords shorter than pixelSize: the curve is
// walked in pieces, each piece painted in white on black and kept as the most coverage any piece
// gave a pixel, so memory stays at one piece and one image whatever the view needs. Copies that
// fall wholly on pixels made solid by earlier pieces stay chords: nothing drawn there could
// change a pixel. The pen colour then goes over the background by that coverage, as the screen
// painter blends. A null image when cancel was set first.
QImage RefineDetailImage(const DetailRefinement& refinement, long double pixelSize,
                         const std::atomic<bool>* cancel = nullptr);

} // namespace kelvoran
