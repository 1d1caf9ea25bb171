#pragma once

#include "DefaultColors.h"
#include "DocumentLook.h"
#include "FigureOptions.h"
#include "MakerOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvoran {

// The command line of kelvoran-render. Its options are a public interface: keep them stable.
struct RenderOptions {
    std::optional<std::string> document; // without it, the default generator
    std::optional<std::string> code;     // a curve code instead of a document (--code)
    // A document held in memory instead of a file: the bytes the window's save would write.
    // Not an option of the command line; the window's export sets it.
    std::optional<std::string> documentText;
    int depth = 0;
    std::optional<std::string> pointsFile; // "-" for standard output
    std::optional<std::string> saveFile;
    bool info = false;
    int width = 630;
    int height = 624;
    bool time = false;
    bool help = false;
    // Picture
    std::optional<std::string> svgFile, emfFile, pdfFile, pngFile;
    bool fit = false;
    std::uint32_t bgColor = DefaultBackgroundColor; // 0x00BBGGRR
    std::uint32_t penColor = DefaultPenColor;
    int penWidthItem = 2;
    // Which of the three were given; the others are the document's own.
    bool bgColorGiven = false;
    bool penColorGiven = false;
    bool penWidthGiven = false;
    // --transparent: the PNG with alpha and the SVG and PDF without the background's rectangle.
    bool transparent = false;
    // Whole figures and successive depths (FigureOptions.cpp).
    FigureOptions figure;
    // Colour along the curve and the vector files' physical size.
    std::optional<std::uint32_t> penEndColor; // the gradient's end colour; none: as the document
    std::optional<double> widthMm;            // none: the image at 96 dpi
    // Posters: the PDF over columns x rows sheets of paper (PosterPdf.h).
    std::optional<std::pair<int, int>> tiles; // --tiles CxR
    std::string paper = "A4";                 // --paper A4|A3|A2|Letter
    double overlapMm = 10;                    // --overlap MM
    // View: the world point at the image's centre and the magnification of the reset view;
    // detail expands the curve for that view instead of drawing the fixed-depth curve.
    std::optional<std::pair<long double, long double>> centre;
    long double magnify = 1;
    bool detail = false;
    // Plotter-ready drawings and animations (MakerOptions.cpp).
    MakerOptions makers;
    bool quick = false; // a detail picture within the window's budget, not refined

    bool WantsPicture() const {
        return svgFile || emfFile || pdfFile || pngFile || makers.hpglFile || makers.Animates();
    }

    // The document's look with the options given laid over it.
    DocumentLook LookOver(DocumentLook look) const {
        look.backgroundColor = bgColorGiven ? bgColor : look.backgroundColor;
        look.penColor = penColorGiven ? penColor : look.penColor;
        look.penWidthItem = penWidthGiven ? penWidthItem : look.penWidthItem;
        return look;
    }
};

struct ParseOutcome {
    RenderOptions options;
    std::string error; // empty when the command line is good
};

ParseOutcome ParseRenderOptions(const std::vector<std::string>& args);

// "RRGGBB", red first as on the web, into the program's 0x00BBGGRR form.
std::optional<std::uint32_t> ParseWebColor(const std::string& text);

const char* RenderUsage();

} // namespace kelvoran
