// The panels' bevels are laid as rectangles: the same pixels as Qt's own shade panel, for every
// size, band width and direction, and under a clip with a hole as the image panel has.
#include "ShadeBands.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <functional>
#include <qdrawutil.h>

using namespace kelvoran;

namespace {

// Light and dark apart from each other and from the clear background.
QPalette TwoShades() {
    QPalette palette;
    palette.setColor(QPalette::Light, QColor(250, 20, 10));
    palette.setColor(QPalette::Dark, QColor(10, 30, 240));
    return palette;
}

QImage Drawn(QSize size, const std::function<void(QPainter&)>& draw) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    draw(p);
    return image;
}

} // namespace

class ShadeBandsTest : public QObject {
    Q_OBJECT

private slots:
    void givesQtsShadePanelPixels();
    void givesThemUnderAClipWithAHole();
};

void ShadeBandsTest::givesQtsShadePanelPixels() {
    const QPalette palette = TwoShades();
    int compared = 0;
    // Panels down to one pixel, and bands wider than half the panel.
    for (int w = 1; w <= 20; ++w) {
        for (int h = 1; h <= 20; ++h) {
            for (int lineWidth = 0; lineWidth <= 6; ++lineWidth) {
                for (bool sunken : {false, true}) {
                    const QRect panel(3, 2, w, h);
                    const QSize size(w + 6, h + 5);
                    const QImage expected = Drawn(size, [&](QPainter& p) {
                        qDrawShadePanel(&p, panel, palette, sunken, lineWidth, nullptr);
                    });
                    const QImage actual = Drawn(size, [&](QPainter& p) {
                        DrawShadeBands(p, panel, palette, sunken, lineWidth);
                    });
                    if (actual != expected) {
                        QFAIL(qPrintable(QStringLiteral("%1 x %2, bands %3, %4")
                                             .arg(w)
                                             .arg(h)
                                             .arg(lineWidth)
                                             .arg(sunken ? "sunken" : "raised")));
                    }
                    ++compared;
                }
            }
        }
    }
    QCOMPARE(compared, 20 * 20 * 7 * 2);
}

// The window's case: a large panel painted round an image, with the image cut out of the clip.
void ShadeBandsTest::givesThemUnderAClipWithAHole() {
    const QPalette palette = TwoShades();
    const QRect panel(0, 0, 1216, 1016);
    const QRegion ring = QRegion(panel) - QRegion(panel.adjusted(8, 8, -8, -8));
    auto bevels = [&](bool ours) {
        return Drawn(panel.size(), [&](QPainter& p) {
            p.setClipRegion(ring);
            QRect r = panel;
            for (bool sunken : {true, false}) {
                if (ours) {
                    DrawShadeBands(p, r, palette, sunken, 4);
                } else {
                    qDrawShadePanel(&p, r, palette, sunken, 4, nullptr);
                }
                r.adjust(4, 4, -4, -4);
            }
        });
    };
    QCOMPARE(bevels(true), bevels(false));
}

QTEST_MAIN(ShadeBandsTest)
#include "ShadeBandsTest.moc"
