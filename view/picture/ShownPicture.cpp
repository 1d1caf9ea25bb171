/*
 * Turns a request into what the window shows: either a detail picture expanded for the view, or
 * the figure at its depth drawn whole. It also adds an optional pale underlay of the previous
 * depth, notes on how the picture was drawn, and what a sharper refinement of the detail picture
 * would need. Figures are fetched lazily, in this order: the caller's ready buffer for the
 * request's depth, then the request's FigureCurves, then a FigureCurves owned by the result.
 * paintOnto prefers the sharp image whenever it matches the target in size.
 */
#include "ShownPicture.h"

#include "DetailPicture.h"
#include "FaintUnderlay.h"
#include "Initiator.h"
#include "PictureFit.h"

#include <algorithm>

namespace kelvoran {

bool ShownPicture::Has(PictureNote note) const {
    return std::find(notes.begin(), notes.end(), note) != notes.end();
}

void ShownPicture::paintOnto(QImage& image) const {
    // The sharp image is copied row by row, at 4 bytes per pixel, since the target is 32 bits
    // deep.
    if (!refined.isNull() && refined.size() == image.size() && image.depth() == 32) {
        for (int y = 0; y < image.height(); ++y) {
            std::copy_n(refined.constScanLine(y), 4 * image.width(), image.scanLine(y));
        }
    } else {
        picture.paintOnto(image);
    }
    if (!underlay) {
        return;
    }
    QImage under(image.size(), image.format());
    underlay->paintOnto(under);
    // The whole underlay is painted first; then only the pixels still showing the bare background
    // take it.
    LayUnder(image, under, style.bgColor);
}

ExactCurve ShownPicture::exactCurve() const {
    // Non-empty offsets mean the picture came from the detail curve; otherwise it came from the
    // figure at depth, if one was fetched.
    if (!detailCurve.offsets.empty()) {
        return ExactCurve::BuildDetail(detailCurve, detailView, view, style);
    }
    return figure != nullptr ? ExactCurve::Build(*figure, view, style) : ExactCurve{};
}

PictureStyle StyleOf(const PictureRequest& request) {
    PictureStyle style;
    style.bgColor = request.look.bgColor;
    style.PenColor = request.look.PenColor;
    style.penWidthItem = request.look.penWidthItem;
    style.fit = request.fit;
    style.transparent = request.look.transparent;
    const FigureSettings& f = request.figure;
    style.fill = f.fill;
    style.fillRule = f.fillRule;
    style.fillColor = f.fillColor;
    style.gradient = f.gradient;
    style.penEndColor = f.penEndColor;
    style.cornerRounding = f.cornerRounding;
    return style;
}

namespace {

// What refining the detail picture needs, when it can be made sharper: a generator with a disc
// bound whose budget made the chords longer than the sharp size. Colour along the curve and
// fills need the whole curve at once and keep the budgeted picture.
std::optional<DetailRefinement> RefinementOf(const PictureRequest& r, const ShownPicture& shown) {
    const DetailCurve& curve = shown.detailCurve;
    // Refining pays only when the budget stretched the chords past half a pixel (0.6 qualifies,
    // 0.5 does not), and only without gradient or fill.
    if (curve.fellBack || !curve.budgetMet || !(curve.pixelSize > RefinedPixelSize) ||
        shown.style.gradient || shown.style.fill) {
        return std::nullopt;
    }
    // Without a disc factor for the generator's copies, no refinement is offered.
    const std::optional<long double> rho = CopyDiscFactor(r.generator);
    if (!rho) {
        return std::nullopt;
    }
    DetailRefinement refinement;
    refinement.generator = r.generator;
    refinement.detailView = shown.detailView;
    refinement.view = r.view;
    refinement.style = shown.style;
    refinement.rho = *rho;
    // The margin matches the one the budgeted picture was expanded with.
    refinement.margin = DetailLimitsFor(r.view, shown.style, r.depth, r.width, r.height).margin;
    refinement.width = r.width;
    refinement.height = r.height;
    refinement.budgetedPixelSize = curve.pixelSize;
    return refinement;
}

} // namespace

ShownPicture BuildShownPicture(const PictureRequest& r) {
    ShownPicture shown;
    shown.view = r.view;
    shown.style = StyleOf(r);
    FigureCurves* curves = r.curves;
    auto figureAt = [&](std::int32_t depth) -> const Tpolyline& {
        if (depth == r.depth && r.figureAtDepth != nullptr) {
            return *r.figureAtDepth;
        }
        if (curves == nullptr) {
            // The FigureCurves is owned by the result, so the figure references handed out stay
            // valid for as long as the picture is kept.
            shown.ownCurves = std::make_shared<FigureCurves>();
            curves = shown.ownCurves.get();
        }
        return curves->At(r.generator, r.figure, depth);
    };
    // The figure at depth, built at most once and only when the picture needs it.
    auto figure = [&]() -> const Tpolyline& {
        if (shown.figure == nullptr) {
            shown.figure = &figureAt(r.depth);
            // The truncation note is added once, when the figure is first fetched.
            if (shown.figure->Perror) {
                shown.notes.push_back(PictureNote::FigureTruncated);
            }
        }
        return *shown.figure;
    };

    if (r.detail) {
        DetailPicture detail = BuildDetailPicture(r.generator, r.figure, r.depth, figure, r.view,
                                                  shown.style, r.width, r.height);
        // A fallback outranks a met budget, so at most one of these two notes is added.
        if (detail.curve.fellBack) {
            shown.notes.push_back(PictureNote::DrawnAtDepth);
        } else if (detail.curve.budgetMet) {
            shown.notes.push_back(PictureNote::DrawnCoarser);
        }
        shown.picture = std::move(detail.picture);
        shown.detailCurve = std::move(detail.curve);
        shown.detailView = detail.view;
        shown.refinement = RefinementOf(r, shown);
        if (r.refine && shown.refinement) {
            // With no settled pixels and no cancel, this synchronous refinement also walks the
            // coarser steps unseen first.
            shown.refined = RefineDetailImage(*shown.refinement, RefinedPixelSize);
        }
        if (shown.detailCurve.offsets.empty()) {
            // The detail curve is empty, so the figure is fetched now for exactCurve.
            figure(); // the vector files are made from the figure then
        }
    } else {
        shown.picture = CurvePicture::Build(figure(), r.view, shown.style);
    }

    if (r.faintPrevious && r.depth >= 2) {
        // The previous depth in one pale colour and without fill, under the current picture.
        PictureStyle faint = shown.style;
        faint.PenColor = FaintColor(faint.PenColor, faint.bgColor);
        faint.gradient = false;
        faint.fill = false;
        // Building depth - 1 is at most one build after depth, so the two-slot cache still keeps
        // the figure at depth that shown.figure points to.
        shown.underlay = CurvePicture::Build(figureAt(r.depth - 1), r.view, faint);
    }
    return shown;
}

} // namespace kelvoran
