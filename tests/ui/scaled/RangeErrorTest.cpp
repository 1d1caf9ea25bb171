// A screen whose resolution gives scale factors so large that scaled sizes leave the 32-bit
// range (2 000 000 000 pixels per inch: CtrlScale 333333333/16, GlyphScale 166666666/8). The
// scaling steps of start-up that fail are reported and end; the window starts all the same.
#include "ButtonGlyph.h"
#include "ScaleState.h"
#include "WindowFixture.h"

#include <QToolButton>

using namespace kelvoran;
using namespace kelvoran::test;

class RangeErrorTest : public QObject {
    Q_OBJECT

private slots:
    void failedScalingStepsAreReportedAndStartUpGoesOn();
};

void RangeErrorTest::failedScalingStepsAreReportedAndStartUpGoesOn() {
    Main state;
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    QCOMPARE(CtrlScale(), 333333333.0L / 16);
    QCOMPARE(GlyphScale(), 166666666.0L / 8);

    // 6 x CtrlScale = 124999999.875, and twice that still fits.
    QCOMPARE(state.MarkRadius, 125000000);
    QCOMPARE(state.HitRange, 250000000);

    // Scaling the form stops at its first control (646 x CtrlScale is out of range), and the
    // second resampling at its first glyph: one report each, nothing scaled.
    QCOMPARE(dialogs.warnings.size(), 2);
    QCOMPARE(w.findChild<QWidget*>(QStringLiteral("SpeedButton8"))->geometry(),
             QRect(18, 50, 42, 20));
    QCOMPARE(w.font().pixelSize(), 15);
    for (const char* name : {"SpeedButton17", "SBload", "SBSave", "SBEdit"}) {
        auto* button = w.findChild<QToolButton*>(QString::fromLatin1(name));
        const QImage original(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
        QVERIFY2(ButtonGlyph(button).size() == original.size(), name);
    }

    // The rest of start-up ran: the default document in edit mode, the curve buffer made.
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelvoran1.3"));
    QCOMPARE(w.generator().GenNo, 1);
    QVERIFY(w.nowEdit());
    QVERIFY(state.CurveLine != nullptr);
    QVERIFY(w.editorImage() != nullptr);
}

QTEST_MAIN(RangeErrorTest)
#include "RangeErrorTest.moc"
