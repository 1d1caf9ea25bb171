#pragma once

#include "CurvePicture.h"
#include "DetailExpansion.h"
#include "DetailRefinement.h"
#include "ExactCurve.h"
#include "FigureCurves.h"
#include "PictureRequest.h"

#include <QImage>

#include <memory>
#include <optional>
#include <vector>

namespace kelvoran {

// What a picture says about how it was drawn, worded by the window and the renderer.
enum class PictureNote {
    DrawnAtDepth,    // detail asked for, but the figure is drawn at its depth
    DrawnCoarser,    // the detail curve met a budget and is drawn coarser than the pixel
    FigureTruncated, // the figure at depth exceeded the buffer and only its start is drawn
};

// What the window shows and kelvoran-render writes: the picture, the faint underlay, the notes,
// and the curve the vector files are made from.
struct ShownPicture {
    // The picture the screen, the EMF and the PNG are drawn from.
    CurvePicture picture;
    // The previous depth in one pale colour and without fill, laid under the picture on the
    // screen and in the PNG.
    std::optional<CurvePicture> underlay;
    // A detail picture drawn coarser than the pixel can be drawn sharp: what that needs, and
    // the sharp image once it is made (shown instead of the picture). The vector files keep the
    // budgeted curve: the sharp one may run to tens of millions of points.
    std::optional<DetailRefinement> refinement;
    QImage refined;
    std::vector<PictureNote> notes;
    // The curve the picture was drawn from: the view's detail curve, or else the figure at
    // depth (valid while the buffer it came from is unchanged).
    DetailCurve detailCurve;
    DetailView detailView;
    const Tpolyline* figure = nullptr;
    // How the curve maps onto the picture.
    ViewState view;
    PictureStyle style;

    bool Has(PictureNote note) const;
    // Paints the picture (or the sharp image, when it is of the image's size) over the whole
    // image and lays the underlay under it.
    void paintOnto(QImage& image) const;
    // The same curve for the vector files, in picture units and not rounded.
    ExactCurve exactCurve() const;

    // Keeps a figure built for this picture alone alive with it.
    std::shared_ptr<FigureCurves> ownCurves;
};

// The style a request's picture is drawn in: its look, its fit, and the figure's fill and colour
// along the curve.
PictureStyle StyleOf(const PictureRequest& request);

// Builds the picture the request asks for: the detail curve for the view or the figure at depth,
// with the faint previous depth under it.
ShownPicture BuildShownPicture(const PictureRequest& request);

} // namespace kelvoran
