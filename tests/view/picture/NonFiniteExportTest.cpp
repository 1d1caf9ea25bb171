// No vector file ever holds an infinity or a NaN: a view that puts the curve beyond the double
// range makes the writers refuse, in the window's clipboard as in the renderer.
#include "ClipboardPayload.h"
#include "CurvePicture.h"
#include "ExactCurve.h"
#include "PdfExport.h"
#include "PhysicalSize.h"
#include "PictureTestSupport.h"
#include "SvgExport.h"
#include "VectorTestSupport.h"

#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

// The reset view of a 630 x 624 image moved so that its centre is the world point (cx, cy).
ViewState ViewCentredOn(long double cx, long double cy, long double magnify = 1) {
    ViewState view = ResetView(630, 624);
    view.CenterE = PointE(cx, cy);
    view.Scale *= magnify;
    return view;
}

TEST(NonFiniteExport, ACurveBeyondTheDoubleRangeIsRefusedByEveryWriter) {
    const auto square = Square(3);
    const PhysicalSize size = SizeOfImageAt96Dpi(630, MetaWidth, 7924);
    struct Case {
        const char* what;
        ViewState view;
    } cases[] = {
        // 1e309 is a long double but no double: the point's picture units overflow only when
        // they are kept as doubles.
        {"a centre of 1e309", ViewCentredOn(0, 1e309L)},
        {"a centre of -1e400", ViewCentredOn(-1e400L, 0)},
        {"a centre of 1e300 at 1e15", ViewCentredOn(1e300L, 0, 1e15L)},
        {"a scale of 1e4000", ViewCentredOn(0.5L, 0, 1e4000L)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureStyle style;
        style.fill = true;
        const ExactCurve curve = ExactCurve::Build(*square, c.view, style);
        EXPECT_FALSE(curve.finite());
        for (const double v : curve.xy()) {
            ASSERT_TRUE(std::isfinite(v));
        }
        EXPECT_TRUE(SvgBytes(curve, size).isEmpty());
        EXPECT_TRUE(PdfBytes(curve, size).isEmpty());
        const std::array<ExactCurve, 2> pages{
            ExactCurve::Build(*square, ResetView(630, 624), style), curve};
        EXPECT_TRUE(PdfPagesBytes(pages, size).isEmpty());
        QTemporaryDir dir;
        const QString svgPath = dir.filePath(QStringLiteral("a.svg"));
        const QString pdfPath = dir.filePath(QStringLiteral("a.pdf"));
        EXPECT_FALSE(ExportSvg(curve, size, svgPath));
        EXPECT_FALSE(ExportPdf(curve, size, pdfPath));
        EXPECT_FALSE(QFile::exists(svgPath));
        EXPECT_FALSE(QFile::exists(pdfPath));
        // The clipboard keeps its other forms and leaves the SVG out.
        const CurvePicture picture = CurvePicture::Build(*square, c.view, style);
        const std::unique_ptr<QMimeData> payload(
            MakeClipboardPayload(picture, curve, QSize(630, 624)));
        EXPECT_FALSE(payload->hasFormat(QStringLiteral("image/svg+xml")));
        EXPECT_TRUE(payload->hasFormat(QStringLiteral("image/emf")));
    }
}

// Far out but within the range: the numbers are large, and every one is finite.
TEST(NonFiniteExport, ACurveFarOutWithinTheRangeIsWritten) {
    const auto square = Square(3);
    const PhysicalSize size = SizeOfImageAt96Dpi(630, MetaWidth, 7924);
    const ExactCurve curve =
        ExactCurve::Build(*square, ViewCentredOn(1e285L, -1e285L, 1e15L), PictureStyle{});
    ASSERT_TRUE(curve.finite());
    const QByteArray svg = SvgBytes(curve, size);
    ASSERT_FALSE(svg.isEmpty());
    EXPECT_FALSE(svg.contains("inf"));
    EXPECT_FALSE(svg.contains("nan"));
    EXPECT_FALSE(PdfBytes(curve, size).isEmpty());
}

// A size that is not finite is refused as well: the writers check every number they write.
TEST(NonFiniteExport, ASizeThatIsNotFiniteIsRefused) {
    const auto square = Square(3);
    const ExactCurve curve = ExactCurve::Build(*square, ResetView(630, 624), PictureStyle{});
    ASSERT_TRUE(curve.finite());
    for (const double mm :
         {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        const PhysicalSize size{mm, 100};
        EXPECT_TRUE(SvgBytes(curve, size).isEmpty()) << mm;
        EXPECT_TRUE(PdfBytes(curve, size).isEmpty()) << mm;
    }
}

} // namespace
