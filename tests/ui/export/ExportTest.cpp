// 書き出し… on the real window: the action opens the dialog, the dialog's choices write the
// files kelvoran-render writes for the same options, byte for byte, a range gives numbered
// files, the choices come back on the next export, a cancel leaves nothing behind, and bad
// choices are refused with the reason.
#include "WindowFixture.h"

#include "ExportChoices.h"
#include "ExportDialog.h"
#include "ExportPlan.h"
#include "ExportRunner.h"
#include "RenderJob.h"
#include "RenderOptions.h"
#include "ViewTransform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// KELVORAN_EXAMPLES_DIR is joined to the file name at compile time. Every fixture loads this one
// document, and the renderer comparisons pass the same path.
const QString Koch = QStringLiteral(KELVORAN_EXAMPLES_DIR "/koch.kvr");

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array rather than failing, so comparisons of
    // two such files see equal contents.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// kelvoran-render's job for this command line, run here as the program runs it.
int RenderLikeTheCommandLine(const std::vector<std::string>& args) {
    // Parses the arguments as the command-line tool would. A parse error is logged and returned as
    // RenderBadUsage, so a caller's comparison against RenderOk fails with the message in the log.
    const ParseOutcome parsed = ParseRenderOptions(args);
    if (!parsed.error.empty()) {
        qWarning("%s", parsed.error.c_str());
        return RenderBadUsage;
    }
    // Output goes to the test process's own stdout and stderr, as the tool writes it.
    return RunRender(parsed.options, stdout, stderr);
}

// One window with the menu bar, showing koch.kvr at depth 4.
struct ExportFixture : WindowFixture {
    ExportFixture() : WindowFixture(FormClientSize, WindowKind::WithMenuBar) {
        w().LoadFile(Koch);
        // Clicking depth button 4 after loading makes every case start at depth 4. The renderer
        // comparisons rely on this when they pass "--depth 4".
        QTest::mouseClick(w().depthButton(4), Qt::LeftButton);
    }

    // Triggers 書き出し… and returns the dialog it opened.
    ExportDialog* open() {
        w().action(QStringLiteral("actionExport"))->trigger();
        // Gives null when the action opened no dialog with this object name.
        return w().findChild<ExportDialog*>(QStringLiteral("ExportDialog"));
    }
    ExportRunner* runner() { return w().findChild<ExportRunner*>(QStringLiteral("exportRunner")); }

    // Presses 書き出し and waits until the export has finished.
    bool exportAndWait(ExportDialog* dialog) {
        // If the dialog is still visible after the click, the choices were refused and no export
        // began. Otherwise running() is polled for up to 120000 ms, and the result is false if the
        // runner has not stopped by then.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
        if (dialog->isVisible()) {
            return false; // refused
        }
        return QTest::qWaitFor([this] { return !runner()->running(); }, 120000);
    }
};

template <typename T> T* In(QDialog* dialog, const char* name) {
    // A missing control is named in the log. Callers use the result without checking it, so the
    // warning is what identifies a renamed control.
    T* child = dialog->findChild<T*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qWarning("no control %s", name);
    }
    return child;
}

// The kind of file and its name, in pixels, at the current depth and view, with the background:
// the dialog remembers the last export's choices, so each case sets what it relies on.
void Choose(QDialog* d, ExportFormat format, const QString& file) {
    // The combo box index is taken directly from the enum value, so the format list must be in
    // ExportFormat's order.
    In<QComboBox>(d, "formatList")->setCurrentIndex(static_cast<int>(format));
    In<QLineEdit>(d, "fileEdit")->setText(file);
    In<QRadioButton>(d, "pixelsButton")->setChecked(true);
    In<QRadioButton>(d, "currentDepthButton")->setChecked(true);
    In<QRadioButton>(d, "currentViewButton")->setChecked(true);
    In<QRadioButton>(d, "backgroundButton")->setChecked(true);
    In<QGroupBox>(d, "posterGroup")->setChecked(false);
    // An empty morph document keeps the export a plain picture or a depth range. The animation
    // cases set it per case.
    In<QLineEdit>(d, "morphEdit")->clear();
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any slot, so choices the dialog remembers between cases, and between
    // windows, are kept in temporary settings.
    void initTestCase() { UseTemporarySettings(); }

    void theActionIsInTheFileMenuAndEnabled() {
        ExportFixture f;
        QAction* action = f.w().action(QStringLiteral("actionExport"));
        QVERIFY(action != nullptr);
        QVERIFY(action->isEnabled());
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(f.w().findChild<QMenu*>(QStringLiteral("menuFile"))->actions().contains(action));
    }

    // A PNG of 3000 x 3000 pixels, byte for byte kelvoran-render's of the same options.
    void writesAPngAsTheRendererDoes() {
        ExportFixture f;
        QTemporaryDir folder;
        ExportDialog* d = f.open();
        QVERIFY(d != nullptr);
        const QString png = folder.filePath(QStringLiteral("koch.png"));
        Choose(d, ExportFormat::Png, png);
        In<QRadioButton>(d, "pixelsButton")->setChecked(true);
        In<QSpinBox>(d, "widthPixels")->setValue(3000);
        In<QSpinBox>(d, "heightPixels")->setValue(3000);
        In<QRadioButton>(d, "currentDepthButton")->setChecked(true);
        In<QRadioButton>(d, "currentViewButton")->setChecked(true);
        In<QRadioButton>(d, "backgroundButton")->setChecked(true);
        QVERIFY(f.exportAndWait(d));
        QVERIFY2(f.dialogs.warnings.isEmpty(), qPrintable(f.dialogs.warningDetails.join('\n')));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(3000, 3000));
        const QString other = folder.filePath(QStringLiteral("render.png"));
        // The command-line path renders the same options into a second file. The byte comparison
        // that follows shows the dialog's export runs the same job.
        QCOMPARE(RenderLikeTheCommandLine({Koch.toStdString(), "--depth", "4", "--size",
                                           "3000x3000", "--png", other.toStdString()}),
                 int(RenderOk));
        QVERIFY(ReadAll(png) == ReadAll(other));
    }

    // An SVG 180 mm wide, fitted and without background, as kelvoran-render writes it; rsvg
    // reads it where it is installed.
    void writesAnSvgInMillimetres() {
        ExportFixture f;
        QTemporaryDir folder;
        ExportDialog* d = f.open();
        const QString svg = folder.filePath(QStringLiteral("koch.svg"));
        Choose(d, ExportFormat::Svg, svg);
        In<QRadioButton>(d, "millimetresButton")->setChecked(true);
        In<QDoubleSpinBox>(d, "widthMm")->setValue(180);
        In<QDoubleSpinBox>(d, "heightMm")->setValue(120);
        In<QSpinBox>(d, "dpi")->setValue(96);
        In<QRadioButton>(d, "fittedButton")->setChecked(true);
        In<QRadioButton>(d, "transparentButton")->setChecked(true);
        QVERIFY(f.exportAndWait(d));
        const QByteArray bytes = ReadAll(svg);
        QVERIFY(bytes.contains("width=\"180mm\""));
        // With a transparent background the file is expected to contain no rectangle element at
        // all.
        QVERIFY(!bytes.contains("<rect"));
        // 180 mm and 120 mm at 96 dpi: 680.31 and 453.54 pixels, rounded.
        const QString other = folder.filePath(QStringLiteral("render.svg"));
        QCOMPARE(RenderLikeTheCommandLine({Koch.toStdString(), "--depth", "4", "--size", "680x454",
                                           "--fit", "--mm", "180", "--transparent", "--svg",
                                           other.toStdString()}),
                 int(RenderOk));
        QVERIFY(bytes == ReadAll(other));
        // The reading check runs only when rsvg-convert is found on the path. It needs exit code 0
        // and a PNG that loads.
        const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
        if (!rsvg.isEmpty()) {
            QProcess reader;
            reader.start(rsvg, {svg, QStringLiteral("-o"), folder.filePath("rsvg.png")});
            QVERIFY(reader.waitForFinished(60000));
            QCOMPARE(reader.exitCode(), 0);
            QVERIFY(!QImage(folder.filePath("rsvg.png")).isNull());
        }
    }

    // A depth range as numbered files: the name's own field, or one put before the ending.
    void writesADepthRangeAsNumberedFiles() {
        ExportFixture f;
        QTemporaryDir folder;
        // "d%d.png" carries its own number field, giving d2 to d4. "grow.png" has none, so a
        // two-digit number is put before ".png", giving grow-02 to grow-04.
        const struct {
            QString name;
            QStringList files;
        } cases[] = {
            {QStringLiteral("d%d.png"), {"d2.png", "d3.png", "d4.png"}},
            {QStringLiteral("grow.png"), {"grow-02.png", "grow-03.png", "grow-04.png"}},
        };
        for (const auto& c : cases) {
            ExportDialog* d = f.open();
            Choose(d, ExportFormat::Png, folder.filePath(c.name));
            In<QRadioButton>(d, "pixelsButton")->setChecked(true);
            In<QSpinBox>(d, "widthPixels")->setValue(200);
            In<QSpinBox>(d, "heightPixels")->setValue(150);
            In<QRadioButton>(d, "depthRangeButton")->setChecked(true);
            In<QSpinBox>(d, "firstDepth")->setValue(2);
            In<QSpinBox>(d, "lastDepth")->setValue(4);
            QVERIFY(f.exportAndWait(d));
        }
        // Both runs write into the same folder, so all six names are expected. They are sorted to
        // match the listing's QDir::Name order.
        QStringList all = cases[0].files + cases[1].files;
        all.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), all);
        // Each frame is the single picture of its depth.
        const QString single = folder.filePath(QStringLiteral("single.png"));
        QCOMPARE(RenderLikeTheCommandLine({Koch.toStdString(), "--depth", "3", "--size", "200x150",
                                           "--png", single.toStdString()}),
                 int(RenderOk));
        // The middle frame of the range must equal a single render at depth 3 of the same size.
        QVERIFY(ReadAll(single) == ReadAll(folder.filePath("grow-03.png")));
    }

    // Animations, growing through depths or morphing at the window's depth, as the renderer
    // makes them.
    void writesAnimationsAsTheRendererDoes() {
        ExportFixture f;
        QTemporaryDir folder;
        const std::string koch = Koch.toStdString();
        // The morph case uses the loaded document as its own morph target at the window's depth 4.
        // The growth cases give their range with "--depths".
        const struct {
            ExportFormat format;
            const char* name;
            QString morph;
            std::vector<std::string> depths;
        } cases[] = {
            {ExportFormat::Gif, "grow.gif", QString(), {"--depths", "1-3"}},
            {ExportFormat::Webp, "grow.webp", QString(), {"--depths", "2-3"}},
            {ExportFormat::Gif, "morph.gif", Koch, {"--depth", "4", "--morph", koch}},
        };
        for (const auto& c : cases) {
            ExportDialog* d = f.open();
            const QString file = folder.filePath(QString::fromLatin1(c.name));
            Choose(d, c.format, file);
            In<QSpinBox>(d, "widthPixels")->setValue(120);
            In<QSpinBox>(d, "heightPixels")->setValue(90);
            In<QLineEdit>(d, "morphEdit")->setText(c.morph);
            // The first depth is read back from the case's range: "1-3" gives 1, and the WebP
            // case's "2-3" gives 2. The last depth is 3 for both.
            In<QSpinBox>(d, "firstDepth")->setValue(c.depths[1] == "1-3" ? 1 : 2);
            In<QSpinBox>(d, "lastDepth")->setValue(3);
            In<QSpinBox>(d, "frames")->setValue(3);
            In<QDoubleSpinBox>(d, "fps")->setValue(12);
            In<QCheckBox>(d, "loopBox")->setChecked(true);
            // Choose checked the current-depth button. For an animation without a morph document
            // the dialog is expected to have moved to the depth range, and with a morph it keeps
            // the current depth.
            QCOMPARE(In<QRadioButton>(d, "depthRangeButton")->isChecked(), c.morph.isEmpty());
            QVERIFY(f.exportAndWait(d));
            QVERIFY2(f.dialogs.warnings.isEmpty(), qPrintable(f.dialogs.warningDetails.join('\n')));
            const QString other = folder.filePath(QStringLiteral("render-") + c.name);
            std::vector<std::string> args{
                koch,    "--size", "120x90", "--frames",  "3",
                "--fps", "12",     "--loop", "--animate", other.toStdString()};
            // The depth or morph options go after the shared size, frame, fps, loop and output
            // options.
            args.insert(args.end(), c.depths.begin(), c.depths.end());
            QCOMPARE(RenderLikeTheCommandLine(args), int(RenderOk));
            const QByteArray bytes = ReadAll(file);
            QVERIFY(!bytes.isEmpty());
            // The file name is the failure message, so a mismatch shows which case failed.
            QVERIFY2(bytes == ReadAll(other), c.name);
        }
    }

    // The window's own view: the export at the window's size is the picture it shows.
    void theCurrentViewIsWhatTheWindowShows() {
        ExportFixture f;
        QTemporaryDir folder;
        // Two zooms about points off the centre.
        QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(200, 300));
        QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(400, 350));
        ExportDialog* d = f.open();
        const QString png = folder.filePath(QStringLiteral("view.png"));
        Choose(d, ExportFormat::Png, png);
        In<QRadioButton>(d, "pixelsButton")->setChecked(true);
        // Exporting at the curve widget's own width and height makes the exported pixels line up
        // with the widget's picture, one for one.
        In<QSpinBox>(d, "widthPixels")->setValue(f.curve()->width());
        In<QSpinBox>(d, "heightPixels")->setValue(f.curve()->height());
        In<QRadioButton>(d, "currentDepthButton")->setChecked(true);
        In<QRadioButton>(d, "currentViewButton")->setChecked(true);
        QVERIFY(f.exportAndWait(d));
        // Both images are converted to RGB32 so that only colour differences count. The number of
        // differing pixels is the failure message.
        const QImage exported = QImage(png).convertToFormat(QImage::Format_RGB32);
        const QImage shown = f.curve()->picture().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(exported.size(), shown.size());
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                differing += exported.pixel(x, y) != shown.pixel(x, y);
            }
        }
        QVERIFY2(differing == 0, qPrintable(QString::number(differing)));
    }

    // The dialog opens with the last choices, also in a new window.
    void remembersItsChoices() {
        QTemporaryDir folder;
        // Captured from the first window before exporting, then compared with what a second
        // window's dialog shows. The inner block destroys the first fixture in between.
        ExportChoices chosen;
        {
            ExportFixture f;
            ExportDialog* d = f.open();
            Choose(d, ExportFormat::Pdf, folder.filePath(QStringLiteral("poster.pdf")));
            In<QRadioButton>(d, "millimetresButton")->setChecked(true);
            In<QDoubleSpinBox>(d, "widthMm")->setValue(300);
            In<QGroupBox>(d, "posterGroup")->setChecked(true);
            In<QSpinBox>(d, "posterColumns")->setValue(2);
            In<QSpinBox>(d, "posterRows")->setValue(3);
            In<QComboBox>(d, "paperList")->setCurrentText(QStringLiteral("A3"));
            In<QDoubleSpinBox>(d, "overlap")->setValue(15);
            // choices() reads the dialog's controls at this moment, after all the settings above.
            chosen = d->choices();
            QVERIFY(f.exportAndWait(d));
            QVERIFY(ReadAll(folder.filePath("poster.pdf")).startsWith("%PDF"));
        }
        ExportFixture again;
        ExportDialog* d = again.open();
        // The whole set of choices must compare equal. Two poster fields are then checked on their
        // own as well.
        QVERIFY(d->choices() == chosen);
        QCOMPARE(d->choices().posterRows, 3);
        QCOMPARE(d->choices().paper, QStringLiteral("A3"));
        // Closes the dialog without exporting.
        d->reject();
    }

    // 中止 during a range: no file of the export is left, and a file it would have replaced
    // keeps its contents.
    void aCancelLeavesNothingBehind() {
        ExportFixture f;
        QTemporaryDir folder;
        // This name is what "frame-%02d.png" gives at depth 1, the first depth of the range, so
        // the export would replace it.
        QFile kept(folder.filePath(QStringLiteral("frame-01.png")));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("old contents");
        kept.close();
        ExportDialog* d = f.open();
        Choose(d, ExportFormat::Png, folder.filePath(QStringLiteral("frame-%02d.png")));
        In<QRadioButton>(d, "depthRangeButton")->setChecked(true);
        In<QSpinBox>(d, "firstDepth")->setValue(1);
        In<QSpinBox>(d, "lastDepth")->setValue(6);
        // The job waits after its second depth until the cancel has been pressed.
        std::atomic<bool> reached{false};
        QSemaphore pressed;
        // done counts finished steps. At 2 the observer flags reached, then blocks up to 60000 ms
        // until the semaphore is released after the cancel click. This makes the cancel land with
        // the range still unfinished. reached is atomic because it is polled by the test loop.
        f.runner()->setStepObserver([&](int done, int) {
            if (done == 2) {
                reached = true;
                pressed.tryAcquire(1, 60000);
            }
        });
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("exportButton")),
                          Qt::LeftButton);
        // QTRY_VERIFY_WITH_TIMEOUT keeps processing events while it waits, so the progress dialog
        // can appear.
        QTRY_VERIFY_WITH_TIMEOUT(reached.load(), 60000);
        auto* progress = f.w().findChild<QProgressDialog*>(QStringLiteral("exportProgress"));
        QVERIFY(progress != nullptr);
        QTRY_VERIFY(progress->isVisible());
        // The progress dialog's only push button is taken to be its cancel button, which is why
        // its label is checked next.
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel != nullptr);
        QCOMPARE(cancel->text(), QStringLiteral("中止"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        // Released only after the click, so the job resumes once the cancel has been pressed.
        pressed.release();
        QTRY_VERIFY_WITH_TIMEOUT(!f.runner()->running(), 60000);
        // The observer captures locals of this slot, so it is cleared before they go out of scope.
        f.runner()->setStepObserver({});
        // Hidden files are listed too, so any partial or temporary file left by the export would
        // show up. Only the old file may remain, with its old contents.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("frame-01.png")});
        QCOMPARE(ReadAll(kept.fileName()), QByteArray("old contents"));
        QVERIFY(f.dialogs.warnings.isEmpty());
        // After a cancel the action must be usable again for the next export.
        QVERIFY(f.w().action(QStringLiteral("actionExport"))->isEnabled());
    }

    // The choices as kelvoran-render's command line: sizes, depth fields, framing and the
    // options of each kind of file.
    void plansTheRenderersCommandLine() {
        // The planning cases need no window: a session at depth 5 with a 630 x 624 image and the
        // reset view stands in for one.
        ExportSession session;
        session.depth = 5;
        session.imageWidth = 630;
        session.imageHeight = 624;
        ResetViewState(session.view, 630, 624);
        // Each case starts from default choices with a PNG file name, then applies its own change.
        auto with = [](auto change) {
            ExportChoices c;
            c.fileName = QStringLiteral("/tmp/k.png");
            change(c);
            return c;
        };
        using Args = std::vector<std::string>;
        const struct {
            const char* what;
            ExportChoices choices;
            Args arguments;
        } cases[] = {
            {"pixels", with([](ExportChoices&) {}),
             Args{"--size", "630x624", "--depth", "5", "--png", "/tmp/k.png"}},
            // 100 mm at 254 dpi: 1000 pixels; 50.8 mm: 508.
            {"millimetres", with([](ExportChoices& c) {
                 c.format = ExportFormat::Svg;
                 c.fileName = QStringLiteral("/tmp/k.svg");
                 c.millimetres = true;
                 c.widthMm = 100;
                 c.heightMm = 50.8;
                 c.dpi = 254;
                 c.fitted = true;
                 c.transparent = true;
             }),
             Args{"--size", "1000x508", "--depth", "5", "--fit", "--mm", "100", "--transparent",
                  "--svg", "/tmp/k.svg"}},
            {"numbered", with([](ExportChoices& c) {
                 // "/tmp/k.png" has no number field, so the plan inserts "-%02d" before the
                 // ending, giving "/tmp/k-%02d.png".
                 c.depthRange = true;
                 c.firstDepth = 2;
                 c.lastDepth = 7;
             }),
             Args{"--size", "630x624", "--depths", "2-7", "--png", "/tmp/k-%02d.png"}},
            {"pages", with([](ExportChoices& c) {
                 c.format = ExportFormat::Pdf;
                 c.fileName = QStringLiteral("/tmp/k.pdf");
                 // A PDF range is expected as one file of pages, keeping the plain name with no
                 // number field, and the expected range is 1-5.
                 c.depthRange = true;
             }),
             Args{"--size", "630x624", "--depths", "1-5", "--pdf", "/tmp/k.pdf"}},
            {"poster", with([](ExportChoices& c) {
                 c.format = ExportFormat::Pdf;
                 c.fileName = QStringLiteral("/tmp/k.pdf");
                 c.poster = true;
                 c.posterColumns = 3;
                 c.posterRows = 2;
                 c.paper = QStringLiteral("Letter");
                 // Columns and rows become "3x2", and the overlap is passed in millimetres as
                 // "7.5".
                 c.overlapMm = 7.5;
             }),
             Args{"--size", "630x624", "--depth", "5", "--pdf", "/tmp/k.pdf", "--tiles", "3x2",
                  "--paper", "Letter", "--overlap", "7.5"}},
            {"plotter", with([](ExportChoices& c) {
                 c.format = ExportFormat::PlotterSvg;
                 c.pens = 3;
                 // The plotter case keeps the default ".png" name, which is passed after "--svg",
                 // and its transparent choice adds no "--transparent".
                 c.transparent = true; // not for the plotter: it has no background
             }),
             Args{"--size", "630x624", "--depth", "5", "--plotter", "--svg", "/tmp/k.png", "--pens",
                  "3"}},
            {"hpgl", with([](ExportChoices& c) {
                 c.format = ExportFormat::Hpgl;
                 // Nothing sets pens here, yet "--pens 1" is expected, so the default pen count is
                 // always passed for HPGL.
                 c.fileName = QStringLiteral("/tmp/k.hpgl");
             }),
             Args{"--size", "630x624", "--depth", "5", "--hpgl", "/tmp/k.hpgl", "--pens", "1"}},
            {"growth", with([](ExportChoices& c) {
                 c.format = ExportFormat::Mp4;
                 c.fileName = QStringLiteral("/tmp/k.mp4");
                 c.depthRange = true;
                 c.firstDepth = 1;
                 c.lastDepth = 3;
                 c.framesPerStep = 10;
                 c.fps = 30;
                 // With loop off, no "--loop" appears among the expected arguments.
                 c.loop = false;
             }),
             Args{"--size", "630x624", "--depths", "1-3", "--animate", "/tmp/k.mp4", "--frames",
                  "10", "--fps", "30"}},
        };
        for (const auto& c : cases) {
            const ExportPlan plan = PlanExport(c.choices, session);
            QVERIFY2(plan.ok(), qPrintable(plan.error + ": " + plan.detail));
            QVERIFY2(plan.arguments == c.arguments, c.what);
            // With the reset view, no explicit centre is planned.
            QVERIFY(!plan.options.centre);
        }
        // A view of its own: the world point at the image's centre and the magnification.
        session.view.Scale *= 4;
        session.magnification = 4;
        const ExportPlan zoomed = PlanExport(with([](ExportChoices&) {}), session);
        QVERIFY(zoomed.options.centre.has_value());
        // The reset view puts (0.5, 0) at pixel (315, 416); the image's centre (315, 312) is
        // 104 pixels above it, at 315 * 4 pixels to the world unit.
        QCOMPARE(double(zoomed.options.centre->first), 0.5);
        // 104 / (315 * 4) = 104 / 1260, about 0.0825 world units.
        QCOMPARE(double(zoomed.options.centre->second), 104.0 / (315 * 4));
        QCOMPARE(double(zoomed.options.magnify), 4.0);
    }

    // Choices that cannot be planned say why.
    void refusesChoicesThatCannotBeExported() {
        ExportSession session;
        session.imageWidth = 630;
        session.imageHeight = 624;
        ResetViewState(session.view, 630, 624);
        auto refused = [&](auto change) {
            ExportChoices c;
            c.fileName = QStringLiteral("/tmp/k.png");
            change(c);
            return !PlanExport(c, session).ok();
        };
        QVERIFY(refused([](ExportChoices& c) { c.fileName.clear(); }));
        // A width of 40000 pixels is refused.
        QVERIFY(refused([](ExportChoices& c) { c.widthPixels = 40000; }));
        // 2000 mm at 600 dpi comes to about 2000 / 25.4 * 600 = 47244 pixels, and these choices
        // are also refused.
        QVERIFY(refused([](ExportChoices& c) {
            c.millimetres = true;
            c.widthMm = 2000;
            c.dpi = 600;
        }));
        // A GIF at the current depth with no morph document is refused.
        QVERIFY(refused([](ExportChoices& c) { c.format = ExportFormat::Gif; }));
        // A range whose first depth is above its last is refused.
        QVERIFY(refused([](ExportChoices& c) {
            c.depthRange = true;
            c.firstDepth = 6;
            c.lastDepth = 2;
        }));
        // A range needs a number field in the name, and a stray "%" in the name is refused rather
        // than used as one.
        QVERIFY(refused([](ExportChoices& c) {
            c.depthRange = true;
            c.fileName = QStringLiteral("/tmp/50%.png");
        }));
        // A morph document together with a depth range is refused.
        QVERIFY(refused([](ExportChoices& c) {
            c.format = ExportFormat::Gif;
            c.morphDocument = QStringLiteral("/tmp/other.kvr");
            c.depthRange = true;
        }));
        // The unchanged defaults with a file name are accepted, so each refusal above comes from
        // its own change.
        QVERIFY(!refused([](ExportChoices&) {}));
    }

    // Choices that cannot be exported are refused with the reason, and the dialog stays open;
    // a file that cannot be written is reported after the export.
    void refusesWithTheReason() {
        ExportFixture f;
        ExportDialog* d = f.open();
        // An empty file name is refused before any export. One warning appears and the dialog
        // stays open.
        Choose(d, ExportFormat::Png, QString());
        QVERIFY(!f.exportAndWait(d));
        QCOMPARE(f.dialogs.warnings.size(), 1);
        QVERIFY(d->isVisible());
        // The unwritable folder alone does not cause a refusal, as the next choices show. This
        // second warning therefore comes from the one-depth GIF range, refused before anything is
        // written.
        Choose(d, ExportFormat::Gif, QStringLiteral("/nonexistent/a.gif"));
        In<QSpinBox>(d, "firstDepth")->setValue(3);
        In<QSpinBox>(d, "lastDepth")->setValue(3);
        QVERIFY(!f.exportAndWait(d));
        QCOMPARE(f.dialogs.warnings.size(), 2);
        Choose(d, ExportFormat::Png, QStringLiteral("/nonexistent-folder/a.png"));
        In<QRadioButton>(d, "currentDepthButton")->setChecked(true);
        // This export is accepted and runs to completion. Failing to write is reported afterwards
        // as the third warning, with the folder named in its detail.
        QVERIFY(f.exportAndWait(d));
        QCOMPARE(f.dialogs.warnings.size(), 3);
        QCOMPARE(f.dialogs.warnings.last(), QStringLiteral("書き出せませんでした"));
        QVERIFY(f.dialogs.warningDetails.last().contains(QStringLiteral("nonexistent-folder")));
    }
};

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
