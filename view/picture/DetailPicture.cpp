/*
 * Builds the picture of a curve expanded for the current view. DetailViewFor turns the view and
 * fit into a detail view, and DetailLimitsFor sets the margin and point budgets.
 * BuildDetailPicture expands the generator's curve for that view and draws it with
 * CurvePicture::BuildDetail. With more than one initiator side it falls back to the fixed polyline
 * at its depth. That polyline comes through a callback, called only when the fallback or the fit
 * needs it.
 */
#include "DetailPicture.h"

#include "Initiator.h"

#include "PictureFit.h"

#include <algorithm>

namespace kelvoran {

// The fit factor f scales both the view scale and the centre, and the fit offsets are divided by
// Mscale before they are added. Negative sizes are clamped to 0.
DetailView DetailViewFor(const ViewState& view, const PictureFit& fit, int width, int height) {
    DetailView d;
    d.centre = view.CenterE;
    d.scale = view.Scale * fit.f;
    d.centreX = view.Center.X * fit.f + fit.ox / view.Mscale;
    d.centreY = view.Center.Y * fit.f + fit.oy / view.Mscale;
    d.width = std::max(width, 0);
    d.height = std::max(height, 0);
    return d;
}

DetailLimits DetailLimitsFor(const ViewState& view, const PictureStyle& style, std::int32_t depth,
                             int width, int height) {
    // For example, penWidthItem 2 with Mscale 10 gives a margin of 0.5 * 20 / 10 + 2 = 3.
    DetailLimits limits;
    // The pen's half width in pixels, and a pixel more for its antialiased edge.
    limits.margin = 0.5L * style.penWidthItem * 10 / view.Mscale + 2;
    limits.fallbackDepth = depth;
    limits.pointBudget = DetailPointBudget(width, height);
    limits.drawingBudget = DetailDrawingBudget(width, height);
    return limits;
}

DetailPicture BuildDetailPicture(const Generator& g, const FigureSettings& figure,
                                 std::int32_t depth, const Tpolyline& fixed, const ViewState& view,
                                 const PictureStyle& style, int width, int height) {
    // Wraps the fixed polyline in a callback, so both overloads run the same path.
    return BuildDetailPicture(
        g, figure, depth, [&]() -> const Tpolyline& { return fixed; }, view, style, width, height);
}

DetailPicture BuildDetailPicture(const Generator& g, const FigureSettings& figure,
                                 std::int32_t depth,
                                 const std::function<const Tpolyline&()>& fixedWhenNeeded,
                                 const ViewState& view, const PictureStyle& style, int width,
                                 int height) {
    if (InitiatorSideCount(figure) > 1) {
        // The view's expansion follows the one chord; a whole figure is drawn at its depth.
        DetailPicture result;
        result.curve.fellBack = true;
        result.picture = CurvePicture::Build(fixedWhenNeeded(), view, style);
        return result;
    }
    // With fit off no polyline is fetched and an empty PictureFit is used.
    const PictureFit fit =
        style.fit ? ComputePictureFit(fixedWhenNeeded(), view, true) : PictureFit{};
    const DetailView detail = DetailViewFor(view, fit, width, height);
    DetailPicture result;
    result.curve = ExpandForView(g, detail, DetailLimitsFor(view, style, depth, width, height));
    result.view = detail;
    result.picture = CurvePicture::BuildDetail(result.curve, detail, view, style);
    return result;
}

} // namespace kelvoran
