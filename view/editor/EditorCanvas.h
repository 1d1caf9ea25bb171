#pragma once

#include "DefaultColors.h"
#include "FigureSettings.h"
#include "Generator.h"
#include "LineAttr.h"
#include "PointE.h"
#include "SnapLattice.h"
#include "ViewTransform.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>

namespace kelvoran {

// The three corners of a segment's half arrowhead: the tip, the barb (the back vector of a
// seventh of the segment turned by 36 degrees towards the rule's side) and the point on the
// segment two thirds of the arrow's length back from the tip. For order -1 the tip is
// (X1, Y1). A straight segment (side 0) gets no arrowhead, but the corners are still defined.
std::array<TPoint, 3> ArrowHead(int X1, int Y1, int X2, int Y2, TLineAttr A);

// The generator editor's picture, drawn on an image the caller owns (RGB32, the size of the
// editor). Like a canvas, it keeps its pen and brush from one drawing step to the next: the
// marks drawn after a redraw use what the redraw left behind.
class EditorCanvas {
public:
    // Colours as 0x00BBGGRR.
    static constexpr std::uint32_t BackgroundColor = DefaultBackgroundColor;
    static constexpr std::uint32_t ChordColor = 16752800; // $00FFA0A0
    static constexpr std::uint32_t GridColor = 0x00FFFFFF;
    static constexpr std::uint32_t MarkColor = 0x000000FF;       // red
    static constexpr std::uint32_t LeftColor = 0x00FF0000;       // blue, side +1
    static constexpr std::uint32_t RightColor = 0x00008000;      // green, side -1
    static constexpr std::uint32_t StraightColor = 0x00808080;   // grey, side 0
    static constexpr std::uint32_t FigureSideColor = 0x00D7B8CF; // halfway chord to background
    static constexpr int LabelPointSize = 12;

    enum class BrushStyle { Solid, Clear };

    // markRadius: MarkRadius; penWidth: ScaleCtrl(3); labelPixelsPerInch: the resolution at
    // which the label's point size turns into pixels (the screen's).
    EditorCanvas(QImage& image, int markRadius = 6, int penWidth = 3, int labelPixelsPerInch = 96);

    // Background, grid, circles, chord, then the segments with their arrowheads and labels.
    // The caller works out the screen points, updates the depth buttons and normalizes the
    // generator before, and clears its mark flag after.
    void DrawGenerator(const Generator& g, const ViewState& v);
    // The lattice drawn in place of the grid; the default one is the grid of eighths itself.
    void SetLattice(const SnapLattice& lattice) { lattice_ = lattice; }
    const SnapLattice& lattice() const { return lattice_; }

    // A red disc over point i, outlined with whatever pen the last drawing left.
    void MarkPoint(const Generator& g, const ViewState& v, int i);
    // A thick red line over the segment from point i to point i + 1.
    void MarkLine(const Generator& g, const ViewState& v, int i);
    // The chords of the starting figure's other sides, thin, dashed and pale, so that the
    // editor shows where the generator's copies will go. Draws nothing for the chord alone
    // and leaves the canvas's pen and brush as they were.
    void DrawFigureSides(const Generator& g, const FigureSettings& figure, const ViewState& v);

    // pts[0..GenNo] := the pixel positions of the generator points; pts has room for 21.
    static void GenToScreen(const Generator& g, const ViewState& v, TPoint* pts);

    // A segment's length relative to the chord with two decimals, rounded to three significant
    // digits as well ("1.41", "12.30"); "1.23E+03" from 1000 on, "INF" and "NAN" when the chord
    // has no length on the screen.
    static QString RatioLabel(long double ratio);

    // The width of MarkLine's pen: two thirds of the mark radius, rounded half to even.
    static int MarkLineWidth(int markRadius);

    // The state a canvas carries over between steps.
    QColor penColor() const { return penColor_; }
    int penWidth() const { return penWidth_; }
    QColor brushColor() const { return brushColor_; }
    BrushStyle brushStyle() const { return brushStyle_; }
    QFont labelFont() const { return font_; }

private:
    void setPenColor(std::uint32_t bbggrr);
    void setBrushColor(std::uint32_t bbggrr);
    void fillRect(int left, int top, int right, int bottom);
    void lineTo(TPoint from, TPoint to);
    void ellipse(int left, int top, int right, int bottom);
    void polygon(const std::array<TPoint, 3>& pts);
    void textOut(int x, int y, const QString& text);
    void drawGrid(const ViewState& v);
    void drawLattice(const ViewState& v);
    void drawArrowLine(int X1, int Y1, int X2, int Y2, TLineAttr A, long double chordLength);

    QImage& image_;
    int markRadius_;
    int editorPenWidth_;
    QColor penColor_{Qt::black};
    int penWidth_ = 1;
    QColor brushColor_{Qt::white};
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QFont font_;
    SnapLattice lattice_;
};

} // namespace kelvoran
