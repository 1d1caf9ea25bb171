#include "SvgExport.h"
#include "CurvePicture.h"
#include "PictureTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace kelvoran;
using namespace kelvoran::picturetest;

namespace {

struct SvgSummary {
    QString viewBox;
    QString width, height;
    int polylines = 0;
    std::vector<QPoint> firstPoints;
    QString stroke, strokeWidth, linecap, linejoin, fill;
};

SvgSummary Read(const QByteArray& bytes) {
    SvgSummary s;
    QXmlStreamReader xml(bytes);
    QString stroke, strokeWidth, linecap, linejoin;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const auto a = xml.attributes();
        if (xml.name() == u"svg") {
            s.viewBox = a.value("viewBox").toString();
            s.width = a.value("width").toString();
            s.height = a.value("height").toString();
        } else if (xml.name() == u"g") {
            if (a.hasAttribute("stroke")) {
                stroke = a.value("stroke").toString();
                strokeWidth = a.value("stroke-width").toString();
                linecap = a.value("stroke-linecap").toString();
                linejoin = a.value("stroke-linejoin").toString();
            }
            if (a.value("fill").startsWith(u'#')) {
                s.fill = a.value("fill").toString();
            }
        } else if (xml.name() == u"polyline") {
            if (s.polylines++ == 0) {
                s.stroke = stroke;
                s.strokeWidth = strokeWidth;
                s.linecap = linecap;
                s.linejoin = linejoin;
                for (const QString& pair :
                     a.value("points").toString().split(u' ', Qt::SkipEmptyParts)) {
                    const QStringList xy = pair.split(u',');
                    s.firstPoints.emplace_back(xy[0].toInt(), xy[1].toInt());
                }
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return s;
}

} // namespace

TEST(SvgExport, HasTheViewBoxThePolylinesAndThePen) {
    const auto line = Curve(4);
    PictureStyle style;
    style.penWidthItem = 3;
    style.PenColor = 0x00563412;
    style.bgColor = 0x00FFEEDD;
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(630, 624), style);
    const SvgSummary s = Read(SvgBytes(pic));
    EXPECT_EQ(s.viewBox, "0 0 8000 7924");
    // 8000 pixels of a 96 dpi device: 2116.67 mm.
    EXPECT_TRUE(s.width.startsWith("2116.6")) << s.width.toStdString();
    EXPECT_EQ(s.polylines, pic.polylineCount());
    const auto first = pic.polyline(0);
    EXPECT_EQ(s.firstPoints, std::vector<QPoint>(first.begin(), first.end()));
    EXPECT_EQ(s.stroke, "#123456");
    EXPECT_EQ(s.strokeWidth, "30");
    EXPECT_EQ(s.linecap, "round");
    EXPECT_EQ(s.linejoin, "round");
    EXPECT_EQ(s.fill, "#ddeeff");
}

TEST(SvgExport, WritesTheFile) {
    const auto line = Curve(2);
    const CurvePicture pic = CurvePicture::Build(*line, ResetView(400, 300), PictureStyle{});
    QTemporaryDir dir;
    const QString path = dir.filePath("a.svg");
    ASSERT_TRUE(ExportSvg(pic, path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), SvgBytes(pic));
    EXPECT_FALSE(ExportSvg(pic, dir.filePath("missing/a.svg")));
}
