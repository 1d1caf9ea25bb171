// Saving and opening documents through the window's buttons, with the dialogs answered by
// the test: the extension rule, the caption, the preset name, refused documents and failed
// saves.
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Editor pixel the tests drag from: a drag from here to (315, 258) leaves a generator of two
// segments, checked below as GenNo 2, with point 1 at (315, 258).
constexpr QPoint Middle(315, 416);
const QString CannotOpen = QStringLiteral("このファイルは開けません");
const QString CannotSave = QStringLiteral("このファイルは保存できません");

// The default generator's document: 8 lines, 261 bytes.
const QByteArray DefaultDocument =
    "Kelvoran\r\n"
    "FirstPoint , LastPoint\r\n"
    " 0.00000000000000E+0000  0.00000000000000E+0000  1.00000000000000E+0000  "
    "0.00000000000000E+0000\r\n"
    "Count of Data\r\n"
    "1\r\n"
    "Data\r\n"
    " 0.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n"
    " 1.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n";

// Gives an empty array when the file cannot be opened, so a missing file never compares equal to
// the non-empty DefaultDocument.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open records a test failure but returns only from this helper, and the calling test
// goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each private slot is a QtTest test function. A slot ending in _data supplies the rows for the
// slot of the same name, which reads them with QFETCH.
class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void saveAppliesTheExtensionRule_data();
    void saveAppliesTheExtensionRule();
    void nextSaveIsPresetWithTheName();
    void cancelledSaveChangesNothing();
    void failedSaveWarnsAndKeepsTheName();
    void saveOntoWhatIsNoRegularFileIsRefused_data();
    void saveOntoWhatIsNoRegularFileIsRefused();
    void loadReplacesTheDocumentAndReturnsToEditMode();
    void refusedDocumentKeepsTheCurrentOne_data();
    void refusedDocumentKeepsTheCurrentOne();
    void cancelledOpenChangesNothing();
    void resetClearsTheName();
};

// Rows of the extension rule. ".kvr" is appended unless the chosen name already ends in lower-case
// ".kvr", so "curve.KVR" becomes "curve.KVR.kvr". A dot in a folder name does not count as an
// extension.
void FilesTest::saveAppliesTheExtensionRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension") << "curve"
                                  << "curve.kvr";
    QTest::newRow("kvr") << "curve.kvr"
                         << "curve.kvr";
    QTest::newRow("upper case") << "curve.KVR"
                                << "curve.KVR.kvr";
    QTest::newRow("other") << "curve.txt"
                           << "curve.txt.kvr";
    QTest::newRow("dotted folder") << "my.folder/curve"
                                   << "my.folder/curve.kvr";
}

// Each row gets a fresh temporary folder holding "my.folder", so the dotted-folder row saves into
// a folder that exists.
void FilesTest::saveAppliesTheExtensionRule() {
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("my.folder")));
    WindowFixture f;
    f.dialogs.saveNames.push_back(dir.filePath(chosen));
    f.click("SBSave");
    // The first save dialog of a session is offered no name: a single empty preset.
    QCOMPARE(f.dialogs.savePresets, QStringList{QString()});
    QCOMPARE(ReadAll(dir.filePath(saved)), DefaultDocument);
    QCOMPARE(f.w().fileName(), dir.filePath(saved));
    // The caption is "Kelvoran : " followed by only the last path component, for example "Kelvoran
    // : curve.txt.kvr".
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : ") + saved.section('/', -1));
}

// The second click finds no queued name, so the dialog answers as cancelled. It is still shown,
// and is preset with the full saved path including the added extension.
void FilesTest::nextSaveIsPresetWithTheName() {
    QTemporaryDir dir;
    WindowFixture f;
    f.dialogs.saveNames.push_back(dir.filePath(QStringLiteral("first")));
    f.click("SBSave");
    f.click("SBSave"); // cancelled
    QCOMPARE(f.dialogs.savePresets,
             (QStringList{QString(), dir.filePath(QStringLiteral("first.kvr"))}));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : first.kvr"));
}

// With no queued name, the save dialog is cancelled. The window keeps its initial caption and
// empty file name and shows no warning.
void FilesTest::cancelledSaveChangesNothing() {
    WindowFixture f;
    f.click("SBSave");
    QCOMPARE(f.dialogs.savePresets.size(), 1);
    QVERIFY(f.w().fileName().isEmpty());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
    QVERIFY(f.dialogs.warnings.isEmpty());
}

// The first save writes the default document. The drag then changes the generator, so the later
// failed save must leave kept.kvr holding the old content rather than the edited generator.
void FilesTest::failedSaveWarnsAndKeepsTheName() {
    QTemporaryDir dir;
    WindowFixture f;
    f.dialogs.saveNames.push_back(dir.filePath(QStringLiteral("kept")));
    f.click("SBSave");
    f.dragEditor(Middle, QPoint(315, 258));
    // A folder that does not exist cannot take the file.
    f.dialogs.saveNames.push_back(dir.filePath(QStringLiteral("missing/curve")));
    f.click("SBSave");
    QCOMPARE(f.dialogs.warnings, QStringList{CannotSave});
    QCOMPARE(f.w().fileName(), dir.filePath(QStringLiteral("kept.kvr")));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : kept.kvr"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("missing/curve.kvr"))));
    QCOMPARE(ReadAll(dir.filePath(QStringLiteral("kept.kvr"))), DefaultDocument);
}

// Three kinds of entry at the target path that are not regular files: a link whose target is
// missing, two links pointing at each other, and a named pipe.
void FilesTest::saveOntoWhatIsNoRegularFileIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("loop of links") << "loop";
    QTest::newRow("pipe") << "fifo";
}

void FilesTest::saveOntoWhatIsNoRegularFileIsRefused() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("curve.kvr"));
    // The POSIX calls below need the path in the local file-system encoding.
    const QByteArray local = QFile::encodeName(path);
    if (kind == QStringLiteral("dangling")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere.kvr")), path));
    } else if (kind == QStringLiteral("loop")) {
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.kvr")), path));
        // After this, curve.kvr and other.kvr each point at the other, so resolving either never
        // ends.
        QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other.kvr"))));
    } else {
        QCOMPARE(::mkfifo(local.constData(), 0600), 0);
    }
    // The listing includes system and hidden entries, so links and pipes are counted. Comparing it
    // after the save shows that no file was added beside the refused path.
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    WindowFixture f;
    f.dialogs.saveNames.push_back(path);
    f.click("SBSave");
    QCOMPARE(f.dialogs.warnings, QStringList{CannotSave});
    QVERIFY(f.w().fileName().isEmpty());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
    // lstat does not follow links, so this checks that the entry itself is still a link or a pipe
    // and was not replaced by a written file.
    struct stat info;
    QCOMPARE(::lstat(local.constData(), &info), 0);
    QVERIFY(kind == QStringLiteral("fifo") ? S_ISFIFO(info.st_mode) : S_ISLNK(info.st_mode));
}

// The document is written by one fixture, which is destroyed at the end of the block, and opened
// by a fresh one. Nothing carries over but the file.
void FilesTest::loadReplacesTheDocumentAndReturnsToEditMode() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.kvr"));
    Generator saved;
    {
        WindowFixture f;
        f.choose(f.rightClickEditor(Middle), "N4"); // (-1, +1)
        f.dragEditor(Middle, QPoint(315, 258));
        saved = f.w().generator();
        f.dialogs.saveNames.push_back(path);
        f.click("SBSave");
    }
    WindowFixture f;
    // Depth 5 and a click on the curve come before the load, so the checks after it show what the
    // load resets and what it keeps.
    f.click("SpeedButton5");
    QTest::mouseClick(f.curve(), Qt::LeftButton, {}, QPoint(10, 10));
    f.dialogs.openNames.push_back(path);
    f.click("SBload");
    QCOMPARE(f.dialogs.openAsked, 1);
    QVERIFY(f.dialogs.warnings.isEmpty());
    const Generator& g = f.w().generator();
    QCOMPARE(g.GenNo, 2);
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(g.LineAttr[k], saved.LineAttr[k]);
    }
    for (int i = 0; i <= 2; ++i) {
        // The document writes 14 digits after the decimal point, so coordinates come back only
        // within 1e-14 of those saved.
        QVERIFY(std::fabs(g.GenPoints[i].x - saved.GenPoints[i].x) < 1e-14L);
        QVERIFY(std::fabs(g.GenPoints[i].y - saved.GenPoints[i].y) < 1e-14L);
    }
    QCOMPARE(f.w().fileName(), path);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : two.kvr"));
    // The load resets the window: edit mode, the default view, the depth kept.
    QVERIFY(f.w().nowEdit());
    QVERIFY(f.editor()->isVisible());
    QVERIFY(!f.curve()->isVisible());
    QVERIFY(f.child("SBEdit")->isChecked());
    QCOMPARE(double(f.w().view().Scale), 315.0);
    QCOMPARE(f.w().nowDepth(), 5);
    // The editor shows the loaded generator: point 1 at pixel (315, 258).
    f.hoverEditor(QPoint(315, 258));
    QCOMPARE(f.w().onPointNo(), 1);
}

// mid(10) drops "Kelvoran\r\n", eight letters and two line-end bytes, so those rows change only
// the header line. The zero-chord pattern needs two spaces before it, which matches only the last
// point of the first data line, setting it to (0, 0) like the first point. The content "-" tells
// the test not to write the file at all.
void FilesTest::refusedDocumentKeepsTheCurrentOne_data() {
    // The reason is the renderer's wording for the same refusal.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    const QString badHeader = QStringLiteral("the first line is not \"Kelvoran\"");
    QTest::newRow("lower-case header")
        << QByteArray("kelvoran\r\n") + DefaultDocument.mid(10) << badHeader;
    QTest::newRow("trailing blank")
        << QByteArray("Kelvoran \r\n") + DefaultDocument.mid(10) << badHeader;
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + DefaultDocument << badHeader;
    QTest::newRow("empty") << QByteArray() << badHeader;
    QTest::newRow("zero chord") << QByteArray(DefaultDocument)
                                       .replace("  1.00000000000000E+0000 ",
                                                "  0.00000000000000E+0000 ")
                                << QStringLiteral("the first and last points coincide");
    QTest::newRow("no such file") << QByteArray("-") << QStringLiteral("the file cannot be read");
}

void FilesTest::refusedDocumentKeepsTheCurrentOne() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString current = dir.filePath(QStringLiteral("current.kvr"));
    const QString refused = dir.filePath(QStringLiteral("refused.kvr"));
    // For the "no such file" row nothing is written, so the open dialog returns a path that does
    // not exist.
    if (content != "-") {
        WriteAll(refused, content);
    }
    WindowFixture f;
    // The drag and the save give a named two-segment document with nothing unsaved. No question is
    // asked before the open, so no Yes answer needs queueing.
    f.dragEditor(Middle, QPoint(315, 258));
    f.dialogs.saveNames.push_back(current);
    f.click("SBSave");
    // A depth button is clicked before the load. The checks below find the window still out of
    // edit mode after the refusal.
    f.click("SpeedButton4");
    const Generator before = f.w().generator();

    f.dialogs.openNames.push_back(refused);
    f.click("SBload");
    QCOMPARE(f.dialogs.warnings, QStringList{CannotOpen});
    // Beneath the warning: the file as chosen, then why it was refused.
    QCOMPARE(f.dialogs.warningDetails, QStringList{refused + QLatin1Char('\n') + reason});
    QCOMPARE(f.w().generator().GenNo, 2);
    QCOMPARE(f.w().generator().GenPoints[1].x, before.GenPoints[1].x);
    QCOMPARE(f.w().generator().GenPoints[1].y, before.GenPoints[1].y);
    QCOMPARE(f.w().fileName(), current);
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : current.kvr"));
    // Still in view mode.
    QVERIFY(!f.w().nowEdit());
    QVERIFY(f.curve()->isVisible());
}

// The drag leaves unsaved changes, so the window asks before opening. After Yes the open dialog is
// shown once, finds no queued name and is cancelled, and the two-segment generator stays.
void FilesTest::cancelledOpenChangesNothing() {
    WindowFixture f;
    f.dragEditor(Middle, QPoint(315, 258));
    // Unsaved changes: asked first, and answered Yes.
    f.dialogs.yesNo.push_back(true);
    f.click("SBload");
    QCOMPARE(f.dialogs.questions, QStringList{QStringLiteral("未記録データを消去します")});
    QCOMPARE(f.dialogs.openAsked, 1);
    QCOMPARE(f.w().generator().GenNo, 2);
    QVERIFY(f.dialogs.warnings.isEmpty());
}

// The reset clears the file name, so the caption returns to its initial text and the next save
// dialog is again preset with an empty name.
void FilesTest::resetClearsTheName() {
    QTemporaryDir dir;
    WindowFixture f;
    f.dialogs.saveNames.push_back(dir.filePath(QStringLiteral("named")));
    f.click("SBSave");
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : named.kvr"));
    f.click("SBInit");
    QVERIFY(f.w().fileName().isEmpty());
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran1.3"));
    f.click("SBSave");
    QCOMPARE(f.dialogs.savePresets.last(), QString());
}

QTEST_MAIN(FilesTest)
#include "FilesTest.moc"
