#pragma once

#include "PhysicalSize.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <string_view>

namespace kelvoran {

class ExactCurve;

// A poster: the picture at its physical size spread over columns x rows sheets of paper.
// Every sheet keeps a margin on each side for its crop marks and its label; inside it the
// sheet shows its tile of the picture, and neighbouring tiles share `overlapMm` so that the
// sheets can be glued edge over edge. The picture starts at the first tile's top left corner;
// pages run row by row, the label "page/pages (row,column)".
struct PaperSize {
    double widthMm = 0;
    double heightMm = 0;
};

// A4, A3, A2 and Letter, upright; none for any other name.
std::optional<PaperSize> PaperNamed(std::string_view name);

inline constexpr double PosterMarginMm = 10;

struct PosterOptions {
    int columns = 1;
    int rows = 1;
    PaperSize paper{210, 297};
    double overlapMm = 10;
};

struct PosterLayout {
    double tileWidthMm = 0; // the part of a sheet inside its margins
    double tileHeightMm = 0;
    double stepXMm = 0; // from one tile's left edge to the next one's
    double stepYMm = 0;
};

// The tiles of the options, or the reason the picture does not fit them (or the overlap
// leaves no tile).
std::optional<PosterLayout> LayOutPoster(const PosterOptions& options, const PhysicalSize& picture,
                                         std::string& why);

// The widest picture of the given proportions (height / width) that the tiles hold.
double LargestPosterWidthMm(const PosterOptions& options, double heightPerWidth);

// The poster as one PDF of columns x rows pages; empty when the layout fails or the curve is
// not finite (why says which).
QByteArray PosterPdfBytes(const ExactCurve& curve, const PhysicalSize& picture,
                          const PosterOptions& options, std::string& why);

} // namespace kelvoran
