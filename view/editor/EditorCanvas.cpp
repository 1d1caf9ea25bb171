#include "EditorCanvas.h"

#include "Int32Math.h"

#include "Colors.h"
#include "Initiator.h"
#include "Numbers.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>

namespace kelvoran {

namespace {

// The label font: the window's family, its point size turned into a character height in
// pixels at the screen's resolution (rounded half up, as a font height is).
QFont MakeLabelFont(int pixelsPerInch) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    const int ppi = pixelsPerInch > 0 ? pixelsPerInch : 96;
    font.setPixelSize(
        static_cast<int>((std::int64_t{EditorCanvas::LabelPointSize} * ppi + 36) / 72));
    // Two-tone text, like the rest of the picture.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// A positive value as decimal digits: value = 0.d1d2d3... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The value to 18 significant digits (all the extended type holds), then rounded half up to at
// most keepSignificant digits and to at most keepDecimals decimals. Zero gives empty digits.
Decimal RoundDecimal(long double value, int keepSignificant, int keepDecimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    std::string all(1, buf[0]);
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') {
        all += *p++;
    }
    Decimal d;
    d.exponent = std::atoi(p + 1) + 1;
    const int keep = std::min(keepSignificant, d.exponent + keepDecimals);
    if (keep < 0) {
        return Decimal{};
    }
    d.digits = all.substr(0, static_cast<std::size_t>(keep));
    if (static_cast<std::size_t>(keep) < all.size() && all[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i--] = '0';
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            // 999 rounds up to 1000: one more digit before the point, still `keep` digits.
            d.digits = std::string(1, '1') + d.digits;
            ++d.exponent;
            if (d.digits.size() > 1) {
                d.digits.pop_back();
            }
        }
    }
    if (d.digits.find_first_not_of('0') == std::string::npos) {
        return Decimal{};
    }
    return d;
}

} // namespace

std::array<TPoint, 3> ArrowHead(int X1, int Y1, int X2, int Y2, TLineAttr A) {
    if (A.order == -1) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    static const long double angle = std::numbers::pi_v<long double> / 5;
    const long double theta = A.side == 1 ? angle : -angle;
    const long double c = std::cos(theta);
    const long double s = std::sin(theta);
    const long double ax = static_cast<long double>(Sub32(X1, X2)) / 7;
    const long double ay = static_cast<long double>(Sub32(Y1, Y2)) / 7;
    return {TPoint{X2, Y2},
            TPoint{RoundToInt32(X2 + ax * c - ay * s), RoundToInt32(Y2 + ax * s + ay * c)},
            TPoint{RoundToInt32(X2 + 2 * ax / 3), RoundToInt32(Y2 + 2 * ay / 3)}};
}

EditorCanvas::EditorCanvas(QImage& image, int markRadius, int penWidth, int labelPixelsPerInch)
    : image_(image), markRadius_(markRadius), editorPenWidth_(penWidth),
      font_(MakeLabelFont(labelPixelsPerInch)) {}

void EditorCanvas::GenToScreen(const Generator& g, const ViewState& v, TPoint* pts) {
    for (int i = 0; i <= g.GenNo; ++i) {
        pts[i] = WorldToScreen(v, g.GenPoints[i]);
    }
}

int EditorCanvas::MarkLineWidth(int markRadius) {
    return RoundToInt32(static_cast<long double>(Mul32(2, markRadius)) / 3);
}

QString EditorCanvas::RatioLabel(long double ratio) {
    if (std::isnan(ratio)) {
        return QStringLiteral("NAN");
    }
    const QString sign = ratio < 0 ? QStringLiteral("-") : QString();
    if (std::isinf(ratio)) {
        return sign + QStringLiteral("INF");
    }
    const long double magnitude = std::fabs(ratio);
    const Decimal fixed = RoundDecimal(magnitude, 3, 2);
    if (fixed.digits.empty()) {
        return QStringLiteral("0.00");
    }
    if (fixed.exponent <= 3) {
        // The digits stand for digits x 10^(exponent - count); scale them to hundredths.
        long long hundredths = std::stoll(fixed.digits);
        for (int k = fixed.exponent - static_cast<int>(fixed.digits.size()) + 2; k > 0; --k) {
            hundredths *= 10;
        }
        return sign + QStringLiteral("%1.%2")
                          .arg(hundredths / 100)
                          .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    }
    // Four or more digits before the point don't fit three significant digits: scientific,
    // three significant digits and an exponent of at least two digits.
    Decimal sci = RoundDecimal(magnitude, 3, 100000);
    sci.digits.resize(3, '0');
    const int e = sci.exponent - 1;
    return sign + QStringLiteral("%1.%2E%3%4")
                      .arg(QLatin1Char(sci.digits[0]))
                      .arg(QString::fromLatin1(sci.digits.substr(1, 2)))
                      .arg(e < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                      .arg(std::abs(e), 2, 10, QLatin1Char('0'));
}

void EditorCanvas::setPenColor(std::uint32_t bbggrr) {
    penColor_ = ToQColor(bbggrr);
}

void EditorCanvas::setBrushColor(std::uint32_t bbggrr) {
    brushColor_ = ToQColor(bbggrr);
    brushStyle_ = BrushStyle::Solid; // choosing a colour makes a clear brush solid again
}

namespace {

// A pen of width 1 draws thin outlines; wider pens have round ends and joins.
QPen MakePen(const QColor& color, int width) {
    if (width <= 1) {
        return QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    }
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Every drawing step paints straight onto the image with hard edges; integer coordinates are
// pixel centres, and fills take the pixels whose centres lie inside (top and left edges in).
class StepPainter : public QPainter {
public:
    explicit StepPainter(QImage& image) : QPainter(&image) {
        setRenderHint(QPainter::Antialiasing, false);
        setRenderHint(QPainter::TextAntialiasing, false);
    }
};

} // namespace

void EditorCanvas::fillRect(int left, int top, int right, int bottom) {
    StepPainter p(image_);
    p.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), brushColor_);
}

void EditorCanvas::lineTo(TPoint from, TPoint to) {
    if (penWidth_ > 1) {
        StepPainter p(image_);
        p.setPen(MakePen(penColor_, penWidth_));
        p.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
        return;
    }
    // A thin line leaves out its last pixel, whichever way it runs (the raster engine would
    // leave out the right or lower end): draw both ends, then give the end pixel back.
    const bool endInside = image_.rect().contains(to.X, to.Y);
    const QRgb under = endInside ? image_.pixel(to.X, to.Y) : 0;
    {
        StepPainter p(image_);
        p.setPen(QPen(penColor_, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawLine(QPointF(from.X, from.Y), QPointF(to.X, to.Y));
    }
    if (endInside) {
        image_.setPixel(to.X, to.Y, under);
    }
}

void EditorCanvas::ellipse(int left, int top, int right, int bottom) {
    StepPainter p(image_);
    p.setPen(MakePen(penColor_, penWidth_));
    p.setBrush(brushStyle_ == BrushStyle::Solid ? QBrush(brushColor_) : QBrush(Qt::NoBrush));
    // The corners are the centres of their pixels (half a pixel in from the pixels' top-left
    // corners, where a fill's coordinates point), so the rectangle (X - r, Y - r)-(X + r,
    // Y + r) gives a circle of radius r centred on the pixel (X, Y).
    const qreal l = std::min(left, right) + 0.5;
    const qreal t = std::min(top, bottom) + 0.5;
    const qreal w = std::abs(static_cast<qreal>(right) - left);
    const qreal h = std::abs(static_cast<qreal>(bottom) - top);
    p.drawEllipse(QRectF(l, t, w, h));
}

void EditorCanvas::polygon(const std::array<TPoint, 3>& pts) {
    StepPainter p(image_);
    p.setPen(MakePen(penColor_, penWidth_));
    p.setBrush(brushStyle_ == BrushStyle::Solid ? QBrush(brushColor_) : QBrush(Qt::NoBrush));
    const QPointF corners[3] = {QPointF(pts[0].X, pts[0].Y), QPointF(pts[1].X, pts[1].Y),
                                QPointF(pts[2].X, pts[2].Y)};
    p.drawPolygon(corners, 3);
}

void EditorCanvas::textOut(int x, int y, const QString& text) {
    StepPainter p(image_);
    p.setFont(font_);
    p.setPen(QColor(Qt::black));
    // The point is the top-left corner of the text cell; QPainter places the baseline.
    p.drawText(QPointF(x, static_cast<qreal>(y) + QFontMetrics(font_).ascent()), text);
}

void EditorCanvas::drawGrid(const ViewState& v) {
    setPenColor(GridColor);
    penWidth_ = 1;
    if (!lattice_.isDefault()) {
        drawLattice(v);
        return;
    }
    for (int k = -2; k <= 6; ++k) {
        const long double y = static_cast<long double>(k) / 8;
        lineTo(WorldToScreen(v, PointE(-1.0L / 8, y)), WorldToScreen(v, PointE(9.0L / 8, y)));
    }
    for (int k = -1; k <= 9; ++k) {
        const long double x = static_cast<long double>(k) / 8;
        lineTo(WorldToScreen(v, PointE(x, -1.0L / 4)), WorldToScreen(v, PointE(x, 3.0L / 4)));
    }
}

void EditorCanvas::drawLattice(const ViewState& v) {
    // The lattice's lines over the same area as the grid of eighths, clipped to it: for the
    // square lattice its rows and columns, for the triangular one its rows and the two families
    // of lines at 60 and 120 degrees through its nodes.
    constexpr long double Left = -1.0L / 8, Right = 9.0L / 8, Bottom = -1.0L / 4, Top = 3.0L / 4;
    const TPoint topLeft = WorldToScreen(v, PointE(Left, Top));
    const TPoint bottomRight = WorldToScreen(v, PointE(Right, Bottom));
    StepPainter p(image_);
    p.setClipRect(QRect(QPoint(topLeft.X, topLeft.Y), QPoint(bottomRight.X, bottomRight.Y)));
    p.setPen(QPen(penColor_, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    auto line = [&](TPointE a, TPointE b) {
        const TPoint A = WorldToScreen(v, a);
        const TPoint B = WorldToScreen(v, b);
        p.drawLine(QPointF(A.X, A.Y), QPointF(B.X, B.Y));
    };
    const long double n = lattice_.n;
    if (lattice_.kind == SnapLattice::Kind::Square) {
        for (long double k = std::floor(Left * n); k <= std::ceil(Right * n); ++k) {
            line(PointE(k / n, Bottom), PointE(k / n, Top));
        }
        for (long double j = std::floor(Bottom * n); j <= std::ceil(Top * n); ++j) {
            line(PointE(Left, j / n), PointE(Right, j / n));
        }
        return;
    }
    const long double rowHeight = std::sqrt(3.0L) / (2 * n);
    for (long double j = std::floor(Bottom / rowHeight); j <= std::ceil(Top / rowHeight); ++j) {
        line(PointE(Left, j * rowHeight), PointE(Right, j * rowHeight));
    }
    // Lines through the nodes (k/n, 0) of the row on the axis, long enough to cross the area.
    constexpr long double Reach = 1.5L;
    const long double dx = Reach / 2;
    const long double dy = Reach * std::sqrt(3.0L) / 2;
    for (long double k = std::floor((Left - Reach) * n); k <= std::ceil((Right + Reach) * n); ++k) {
        const long double x = k / n;
        line(PointE(x - dx, -dy), PointE(x + dx, dy));
        line(PointE(x + dx, -dy), PointE(x - dx, dy));
    }
}

void EditorCanvas::drawArrowLine(int X1, int Y1, int X2, int Y2, TLineAttr A,
                                 long double chordLength) {
    const std::array<TPoint, 3> head = ArrowHead(X1, Y1, X2, Y2, A);
    if (A.order == -1) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    const long double ax = static_cast<long double>(Sub32(X1, X2)) / 7;
    const long double ay = static_cast<long double>(Sub32(Y1, Y2)) / 7;
    const long double ratio = std::sqrt(ax * ax + ay * ay) * 7 / chordLength;
    brushStyle_ = BrushStyle::Solid;
    brushColor_ = penColor_;
    lineTo(TPoint{X1, Y1}, TPoint{X2, Y2});
    if (A.side != 0) {
        polygon(head);
    }
    brushStyle_ = BrushStyle::Clear;
    textOut(Add32(X1, X2) / 2, Add32(Y1, Y2) / 2, RatioLabel(ratio));
}

void EditorCanvas::DrawGenerator(const Generator& g, const ViewState& v) {
    TPoint pts[MaxSegments + 1];
    GenToScreen(g, v, pts);
    const int r = markRadius_;

    setBrushColor(BackgroundColor);
    fillRect(0, 0, image_.width(), image_.height());
    drawGrid(v);
    penWidth_ = editorPenWidth_;

    setPenColor(MarkColor);
    setBrushColor(BackgroundColor);
    for (int i = 0; i <= g.GenNo; ++i) {
        ellipse(Sub32(pts[i].X, r), Sub32(pts[i].Y, r), Add32(pts[i].X, r), Add32(pts[i].Y, r));
    }

    setPenColor(ChordColor);
    const TPoint first = pts[0];
    const TPoint last = pts[g.GenNo];
    const std::int32_t dx = Sub32(first.X, last.X);
    const std::int32_t dy = Sub32(first.Y, last.Y);
    const long double chordLength =
        std::sqrt(static_cast<long double>(Add32(Mul32(dx, dx), Mul32(dy, dy))));
    drawArrowLine(first.X, first.Y, last.X, last.Y, TLineAttr::Forwards(SideLeft), chordLength);

    for (int k = 1; k <= g.GenNo; ++k) {
        const TLineAttr a = g.LineAttr[k];
        setPenColor(a.side == 1 ? LeftColor : a.side == -1 ? RightColor : StraightColor);
        drawArrowLine(pts[k - 1].X, pts[k - 1].Y, pts[k].X, pts[k].Y, a, chordLength);
    }
}

void EditorCanvas::MarkPoint(const Generator& g, const ViewState& v, int i) {
    const TPoint P = WorldToScreen(v, g.GenPoints[i]);
    const int r = markRadius_;
    setBrushColor(MarkColor);
    ellipse(Sub32(P.X, r), Sub32(P.Y, r), Add32(P.X, r), Add32(P.Y, r));
    setBrushColor(BackgroundColor);
}

void EditorCanvas::MarkLine(const Generator& g, const ViewState& v, int i) {
    penWidth_ = MarkLineWidth(markRadius_);
    setPenColor(MarkColor);
    lineTo(WorldToScreen(v, g.GenPoints[i]), WorldToScreen(v, g.GenPoints[i + 1]));
    setPenColor(BackgroundColor);
}

void EditorCanvas::DrawFigureSides(const Generator& g, const FigureSettings& figure,
                                   const ViewState& v) {
    const int sides = InitiatorSideCount(figure);
    if (sides < 2) {
        return;
    }
    const InitiatorCorners corners =
        MakeInitiatorCorners(g.GenPoints[0], g.GenPoints[g.GenNo], sides, figure.initiatorInward);
    QPolygon outline;
    for (int k = 1; k <= sides; ++k) {
        const TPoint p = WorldToScreen(v, corners[k]);
        outline << QPoint(p.X, p.Y);
    }
    QPainter painter(&image_);
    QPen pen(ToQColor(FigureSideColor), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.drawPolyline(outline);
}

} // namespace kelvoran
