#pragma once

#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "Generator.h"
#include "StreamedPicture.h"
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
// A step starts from the pixels settled by one this many times coarser, walked unseen when no
// step gave them, down from chords of at most CoarsestUnseenPixelSize: the coarser step costs a
// sixteenth of the finer one, where the curve fills the view, and spares it most of its walk.
inline constexpr long double CoarserStepFactor = 4;
inline constexpr long double CoarsestUnseenPixelSize = 8;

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

// The picture of the same view without a budget, its chords shorter than pixelSize, as
// PaintStreamedCurve draws it: the curve walked in pieces on both cores, each segment's shares
// summed into the pixels, copies that fall on pixels covered already left as their chords.
// settled carries what a step leaves deep inside the curve to the next, finer one, which starts
// with those pixels covered and so walks little more than the edges of what the curve fills:
// empty (or null), the coarser steps are walked first, unseen. A null image when cancel was set
// first.
QImage RefineDetailImage(const DetailRefinement& refinement, long double pixelSize,
                         const std::atomic<bool>* cancel = nullptr,
                         SettledPixels* settled = nullptr);

} // namespace kelvoran
