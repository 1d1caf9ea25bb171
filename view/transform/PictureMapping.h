#pragma once

#include "DetailExpansion.h"
#include "PictureFit.h"
#include "PointE.h"
#include "ViewTransform.h"

namespace kelvoran {

// From world (or offset) coordinates to picture units: ((P - centre) * scale + centre pixel)
// * Mscale, y mirrored, then the fit.
struct PictureMapping {
    long double cx = 0;
    long double cy = 0;
    long double scale = 0;
    long double centerX = 0;
    long double centerY = 0;
    long double mscale = 0;

    static PictureMapping Of(const ViewState& v) {
        return PictureMapping{v.CenterE.x,
                              v.CenterE.y,
                              v.Scale,
                              static_cast<long double>(v.Center.X),
                              static_cast<long double>(v.Center.Y),
                              v.Mscale};
    }

    // For the view's detail curve: its points are offsets from the view's centre, and the fit
    // is already in the detail view.
    static PictureMapping OfDetail(const DetailView& detail, const ViewState& v) {
        return PictureMapping{0, 0, detail.scale, detail.centreX, detail.centreY, v.Mscale};
    }
};

// A mapping and a fit with their numbers at hand, for the loops that map every point of a
// curve: what WorldToMeta and the fit compute, the same operations in the same order, so that
// the picture and the vector files agree with them, and with each other, to the last bit.
class PointMapper {
public:
    PointMapper(const PictureMapping& m, const PictureFit& fit)
        : cx_(m.cx), cy_(m.cy), scale_(m.scale), negScale_(-m.scale), centerX_(m.centerX),
          centerY_(m.centerY), mscale_(m.mscale), fit_(fit),
          fitted_(fit.f != 1 || fit.ox != 0 || fit.oy != 0) {}

    // The point in picture units, before any rounding; not finite where P is not.
    TPointE operator()(const TPointE& P) const {
        TPointE r{((P.x - cx_) * scale_ + centerX_) * mscale_,
                  ((P.y - cy_) * negScale_ + centerY_) * mscale_};
        if (fitted_) {
            r.x = fit_.f * r.x + fit_.ox;
            r.y = fit_.f * r.y + fit_.oy;
        }
        return r;
    }

private:
    long double cx_, cy_, scale_, negScale_, centerX_, centerY_, mscale_;
    PictureFit fit_;
    bool fitted_;
};

} // namespace kelvoran
