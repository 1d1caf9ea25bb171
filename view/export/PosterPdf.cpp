/*
 * Spreads a picture over columns x rows sheets. LayOutPoster derives each tile from the paper
 * minus its margins and each step from the tile minus the overlap, then checks that the picture
 * fits. PosterPdfBytes builds the picture's content stream once. For every sheet it wraps that
 * stream in a clip to the tile and a translation by the tile's column and row steps, then adds
 * crop marks and a Helvetica page label. PdfFileBytes assembles the sheets into one file. On each
 * failure, why receives the reason.
 */
#include "PosterPdf.h"

#include "ExactCurve.h"
#include "PdfExport.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace kelvoran {

namespace {

constexpr double CropMarkGapMm = 2;    // between the tile's corner and its mark
constexpr double CropMarkLengthMm = 6; // inside the margin
constexpr double LabelSizePt = 7;
constexpr const char* LabelFont = "/Font << /F1 << /Type /Font /Subtype /Type1 "
                                  "/BaseFont /Helvetica >> >>";

// Four decimals without trailing zeros or point: 12.5 gives "12.5" and 3 gives "3".
std::string Number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", v);
    std::string s = text;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s;
}

// The crop marks at the tile's four corners: two short lines each, in the margin, along the
// tile's edges.
std::string CropMarks(double left, double bottom, double right, double top) {
    // 2 mm is 5.6693 points and 6 mm is 17.0079 points, rounded as page sizes are.
    const double gap = PdfPoints(CropMarkGapMm);
    const double length = PdfPoints(CropMarkLengthMm);
    std::string out = "q 0 0 0 RG 0.3 w\n";
    auto line = [&](double x0, double y0, double x1, double y1) {
        out += Number(x0) + " " + Number(y0) + " m " + Number(x1) + " " + Number(y1) + " l S\n";
    };
    for (const double x : {left, right}) {
        const double outward = x == left ? -1 : 1;
        for (const double y : {bottom, top}) {
            const double away = y == bottom ? -1 : 1;
            // Each corner gets a horizontal line running outward from the corner past the gap, and
            // a vertical one running away from the tile the same way, so neither mark enters the
            // tile.
            line(x + outward * gap, y, x + outward * (gap + length), y);
            line(x, y + away * gap, x, y + away * (gap + length));
        }
    }
    return out + "Q\n";
}

} // namespace

std::optional<PaperSize> PaperNamed(std::string_view name) {
    if (name == "A4") {
        return PaperSize{210, 297};
    }
    if (name == "A3") {
        return PaperSize{297, 420};
    }
    if (name == "A2") {
        return PaperSize{420, 594};
    }
    if (name == "Letter") {
        return PaperSize{215.9, 279.4};
    }
    return std::nullopt;
}

double LargestPosterWidthMm(const PosterOptions& o, double heightPerWidth) {
    const double tileW = o.paper.widthMm - 2 * PosterMarginMm;
    const double tileH = o.paper.heightMm - 2 * PosterMarginMm;
    // There are n steps plus one overlap, since the last tile has no neighbour to share with. For
    // A4 with one column, totalW = 190 and totalH = 277. With proportions of 1.5, the result is
    // min(190, 184.67) = 184.67 mm.
    const double totalW = o.columns * (tileW - o.overlapMm) + o.overlapMm;
    const double totalH = o.rows * (tileH - o.overlapMm) + o.overlapMm;
    return heightPerWidth > 0 ? std::min(totalW, totalH / heightPerWidth) : totalW;
}

std::optional<PosterLayout> LayOutPoster(const PosterOptions& o, const PhysicalSize& picture,
                                         std::string& why) {
    PosterLayout layout;
    layout.tileWidthMm = o.paper.widthMm - 2 * PosterMarginMm;
    layout.tileHeightMm = o.paper.heightMm - 2 * PosterMarginMm;
    layout.stepXMm = layout.tileWidthMm - o.overlapMm;
    layout.stepYMm = layout.tileHeightMm - o.overlapMm;
    // The negated comparison also rejects a NaN overlap.
    if (o.columns < 1 || o.rows < 1 || !(o.overlapMm >= 0) || layout.stepXMm <= 0 ||
        layout.stepYMm <= 0) {
        why = "the overlap leaves nothing of a tile";
        return std::nullopt;
    }
    // Two A4 columns with 10 mm overlap hold 2 * 180 + 10 = 370 mm of width.
    const double totalW = o.columns * layout.stepXMm + o.overlapMm;
    const double totalH = o.rows * layout.stepYMm + o.overlapMm;
    // A hair of slack for the millimetres' own rounding.
    if (picture.widthMm > totalW + 1e-9 || picture.heightMm > totalH + 1e-9) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the picture (%.1f x %.1f mm) is larger than the %d x %d tiles hold "
                      "(%.1f x %.1f mm)",
                      picture.widthMm, picture.heightMm, o.columns, o.rows, totalW, totalH);
        why = text;
        return std::nullopt;
    }
    return layout;
}

QByteArray PosterPdfBytes(const ExactCurve& curve, const PhysicalSize& picture,
                          const PosterOptions& o, std::string& why) {
    const std::optional<PosterLayout> layout = LayOutPoster(o, picture, why);
    if (!layout) {
        return {};
    }
    const double pictureW = PdfPoints(picture.widthMm);
    const double pictureH = PdfPoints(picture.heightMm);
    // The picture is drawn once, with its lower left corner at the origin; every sheet reuses this
    // stream.
    const std::string drawing = PdfPictureContent(curve, pictureW, pictureH);
    if (drawing.empty()) {
        why = curve.finite() ? "the picture could not be encoded" : NonFiniteCurveReason;
        return {};
    }
    const double pageW = PdfPoints(o.paper.widthMm);
    const double pageH = PdfPoints(o.paper.heightMm);
    const double margin = PdfPoints(PosterMarginMm);
    const double tileW = PdfPoints(layout->tileWidthMm);
    const double tileH = PdfPoints(layout->tileHeightMm);
    const int pages = o.columns * o.rows;
    std::vector<PdfPage> sheets;
    for (int row = 0; row < o.rows; ++row) {
        for (int column = 0; column < o.columns; ++column) {
            const double left = margin;
            const double top = pageH - margin;
            // The picture's top left corner, moved by this tile's place in the poster.
            const double x = left - PdfPoints(column * layout->stepXMm);
            // The picture's top starts at the tile's top, and each row raises it one step so that
            // lower parts come into view.
            const double y = top + PdfPoints(row * layout->stepYMm) - pictureH;
            // The first clip keeps drawing inside the tile, and the second keeps the background
            // from spilling past the picture.
            std::string content = "q\n" + Number(left) + " " + Number(top - tileH) + " " +
                                  Number(tileW) + " " + Number(tileH) + " re W n\n";
            // Only the picture itself: its background reaches past its edges.
            content += "1 0 0 1 " + Number(x) + " " + Number(y) + " cm\n0 0 " + Number(pictureW) +
                       " " + Number(pictureH) + " re W n\n" + drawing + "Q\n";
            content += CropMarks(left, top - tileH, left + tileW, top);
            // Pages count row by row: with 2 columns, row 1 column 0 is page 3.
            const int page = row * o.columns + column + 1;
            // The parentheses are escaped because the label sits inside a PDF string literal.
            const std::string label = std::to_string(page) + "/" + std::to_string(pages) + " \\(" +
                                      std::to_string(row + 1) + "," + std::to_string(column + 1) +
                                      "\\)";
            // The baseline sits at 14.17 - 2.33 = 11.84 points, inside the bottom margin below the
            // tile.
            content += "BT /F1 " + Number(LabelSizePt) + " Tf 0 g " + Number(left) + " " +
                       Number(margin / 2 - LabelSizePt / 3) + " Td (" + label + ") Tj ET\n";
            // LabelFont supplies the /F1 that the Tf operator names.
            sheets.push_back(PdfPage{pageW, pageH, content, LabelFont});
        }
    }
    QByteArray bytes = PdfFileBytes(sheets);
    // Only a failed assembly sets why here, since the earlier failures have already set it.
    if (bytes.isEmpty()) {
        why = "the poster could not be encoded";
    }
    return bytes;
}

} // namespace kelvoran
