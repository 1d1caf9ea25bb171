// Documents that reach the window from outside: the one named on the command line at
// start-up, and files dropped on the window.
#include "WindowFixture.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// The one warning expected for every refused document, whether it comes from the command line or
// from a drop.
const QString CannotOpen = QStringLiteral("このファイルは開けません");
// Caption with no document open. An opened document turns it into "Kelvoran : " plus the file
// name.
const QString DefaultCaption = QStringLiteral("Kelvoran1.3");

// KELVORAN_EXAMPLES_DIR is joined to "/" by literal concatenation, so it must be defined at build
// time as a string literal.
QString Example(const char* name) {
    return QStringLiteral(KELVORAN_EXAMPLES_DIR "/") + QString::fromLatin1(name);
}

// Segments of the example documents used here.
constexpr int DragonSegments = 2;
// These counts tell the documents apart through the GenNo each one loads.
constexpr int KochSegments = 4;
constexpr int PeanoSegments = 9;

void CopyExample(const char* name, const QString& to) {
    QVERIFY(QFile::copy(Example(name), to));
}

// A folder with documents under names the tests need: "my curve.kvr" (Koch), "mycurve.kvr"
// (dragon), "peano.kvr", a sub-folder and a text file that is not a document.
struct Documents {
    QTemporaryDir dir;

    Documents() {
        // "my curve.kvr" (Koch, 4 segments) and "mycurve.kvr" (dragon, 2) differ only by the
        // blank. The segment count therefore shows which name the window built.
        CopyExample("koch.kvr", path("my curve.kvr"));
        CopyExample("dragon.kvr", path("mycurve.kvr"));
        CopyExample("peano.kvr", path("peano.kvr"));
        // A folder with a document's name, which must be refused like a missing file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.kvr")));
        QFile notes(path("notes.kvr"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        // Plain text, so the name looks right but the content is not a document.
        notes.write("Some notes\r\n");
    }

    // Joins with '/' by hand. The char* overload reads UTF-8, so names with blanks pass through
    // unchanged.
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QString path(const char* name) const { return path(QString::fromUtf8(name)); }
};

// Starts the program with the arguments after the program's own path; arguments may name
// the documents' folder as "%1".
struct StartUp {
    Main state;
    FakeDialogs dialogs;
    std::unique_ptr<TMainform> window;

    explicit StartUp(const QStringList& arguments, const QString& folder = QString()) {
        // The first entry stands for the program's own path, like argv[0].
        state.CommandLine.push_back("kelvoran");
        for (const QString& argument : arguments) {
            const QString expanded =
                argument.contains(QLatin1String("%1")) ? argument.arg(folder) : argument;
            // Each argument is turned into the bytes the file system uses for that name, as a real
            // command line would carry them.
            state.CommandLine.push_back(QFile::encodeName(expanded).toStdString());
        }
        // The window is built only after CommandLine is filled. The tests expect the document to
        // be open as soon as the constructor returns.
        window = std::make_unique<TMainform>(state, dialogs, ClassicWindow());
    }
};

// Restores the current folder when the test leaves.
struct CurrentFolder {
    // Saved when the test starts, before anything changes the current folder.
    QString saved = QDir::currentPath();
    ~CurrentFolder() { QDir::setCurrent(saved); }
};

// Strings containing "://" are taken as URLs, all others as local paths. The caller owns the
// returned QMimeData; Drop wraps it in a unique_ptr.
QMimeData* FilesData(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) {
        urls << (p.contains(QLatin1String("://")) ? QUrl(p) : QUrl::fromLocalFile(p));
    }
    data->setUrls(urls);
    return data;
}

bool DragEnterAccepted(TMainform& w, const QMimeData* data) {
    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    // Events start out accepted. Ignoring first means isAccepted is true only if the window itself
    // accepts the drag.
    enter.ignore();
    QApplication::sendEvent(&w, &enter);
    return enter.isAccepted();
}

struct DropOutcome {
    bool entered = false;  // the window took the drag when it entered
    bool accepted = false; // the drop was finished
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags the data onto the window's image area and drops it there, as the desktop does: the
// drop reaches the window only if it took the drag when it entered.
DropOutcome Drop(TMainform& w, QMimeData* data) {
    // Owns the data, so it is freed on both paths, whether the drop is sent or not.
    std::unique_ptr<QMimeData> owned(data);
    DropOutcome outcome;
    outcome.entered = DragEnterAccepted(w, data);
    if (outcome.entered) {
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                        Qt::NoModifier);
        // Starting from IgnoreAction, a CopyAction read back afterwards can only have been set by
        // the window.
        drop.setDropAction(Qt::IgnoreAction);
        drop.ignore();
        QApplication::sendEvent(&w, &drop);
        outcome.accepted = drop.isAccepted();
        outcome.action = drop.dropAction();
    }
    return outcome;
}

// The state with no document: default caption, one segment, no file name, edit mode.
void VerifyDefaultDocument(const TMainform& w) {
    QCOMPARE(w.windowTitle(), DefaultCaption);
    QCOMPARE(w.generator().GenNo, 1);
    QVERIFY(w.fileName().isEmpty());
    QVERIFY(w.nowEdit());
}

} // namespace

class OutsideTest : public QObject {
    Q_OBJECT

private slots:
    void commandLineOpensTheDocumentBeforeTheWindowShows();
    void argumentsAreJoinedWithNothingBetween_data();
    void argumentsAreJoinedWithNothingBetween();
    void unreadableNameKeepsTheDefaultGenerator_data();
    void unreadableNameKeepsTheDefaultGenerator();
    void withoutArgumentsNothingIsOpened();
    void nameThatIsNotUtf8KeepsItsBytes();

    void dragEnterAcceptsLocalFilesOnly_data();
    void dragEnterAcceptsLocalFilesOnly();
    void dropOpensTheFirstFile_data();
    void dropOpensTheFirstFile();
    void dropInViewModeReturnsToEditMode();
    void droppedFolderWarnsAndKeepsTheDocument();
    void dropIsFinishedWhateverHappens();
};

void OutsideTest::commandLineOpensTheDocumentBeforeTheWindowShows() {
    StartUp start({Example("dragon.kvr")});
    TMainform& w = *start.window;
    // Not shown yet: the caption names the document from the start.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Kelvoran : dragon.kvr"));
    QCOMPARE(w.fileName(), Example("dragon.kvr"));
    QVERIFY(start.dialogs.warnings.isEmpty());
    QCOMPARE(w.generator().GenNo, DragonSegments);
    // The dragon's middle point, which the default generator would have at (1, 0).
    QCOMPARE(w.generator().GenPoints[1].x, 0.5L);
    QCOMPARE(w.generator().GenPoints[1].y, 0.5L);
    QVERIFY(w.nowEdit());
    QVERIFY(w.findChild<QToolButton*>(QStringLiteral("SBEdit"))->isChecked());
    QCOMPARE(w.nowDepth(), 0);
}

void OutsideTest::nameThatIsNotUtf8KeepsItsBytes() {
    // A name with the byte 0xFF, which no UTF-8 text holds: created with the POSIX calls, so
    // that no text conversion touches it on the way to the file system either.
    Documents docs;
    const std::string folder = QFile::encodeName(docs.dir.path()).toStdString();
    // The raw 0xFF byte is appended to the folder's encoded bytes.
    const std::string name = folder + "/peano\xFF.kvr";
    {
        QFile source(Example("peano.kvr"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        std::FILE* file = std::fopen(name.c_str(), "wb");
        QVERIFY(file != nullptr);
        QCOMPARE(std::fwrite(bytes.data(), 1, bytes.size(), file), std::size_t(bytes.size()));
        QCOMPARE(std::fclose(file), 0);
    }
    Main state;
    FakeDialogs dialogs;
    // Set directly to raw bytes, bypassing StartUp's encoding, so the byte reaches the window
    // untouched.
    state.CommandLine = {"kelvoran", name};
    TMainform w(state, dialogs, ClassicWindow());
    // On failure, the message shows the warning details, which name the file and the reason.
    QVERIFY2(dialogs.warnings.isEmpty(), qPrintable(dialogs.warningDetails.join(' ')));
    QCOMPARE(w.generator().GenNo, PeanoSegments);
    // Only the start is compared, since how the 0xFF byte shows up in the title is not fixed here.
    QVERIFY(w.windowTitle().startsWith(QStringLiteral("Kelvoran : peano")));

    // A name that names no file: the warning's detail names it and says why.
    state.CommandLine = {"kelvoran", folder + "/peano.kvr.missing"};
    TMainform refused(state, dialogs, ClassicWindow());
    QCOMPARE(dialogs.warnings, QStringList{CannotOpen});
    // The detail is the full path, a newline and the reason.
    QCOMPARE(dialogs.warningDetails, QStringList{docs.path("peano.kvr.missing") +
                                                 QStringLiteral("\nthe file cannot be read")});
}

void OutsideTest::argumentsAreJoinedWithNothingBetween_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("fromCurrentFolder");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("segments");
    // A name with a blank that was not quoted arrives as two arguments: they are joined
    // without the blank and name another file.
    QTest::newRow("split at the blank")
        << QStringList{"%1/my", "curve.kvr"} << false << "mycurve.kvr" << DragonSegments;
    QTest::newRow("quoted, one argument")
        << QStringList{"%1/my curve.kvr"} << false << "my curve.kvr" << KochSegments;
    // "%1/" + "pea" + "no.kvr" joins to ".../peano.kvr".
    QTest::newRow("three parts") << QStringList{"%1/", "pea", "no.kvr"} << false << "peano.kvr"
                                 << PeanoSegments;
    // A lone blank argument is kept as is, so "my" + " " + "curve.kvr" restores the blank.
    QTest::newRow("a quoted blank between the parts")
        << QStringList{"%1/my", " ", "curve.kvr"} << false << "my curve.kvr" << KochSegments;
    // With no folder in the arguments, the joined name is resolved against the current folder.
    QTest::newRow("relative to the current folder")
        << QStringList{"my", "curve.kvr"} << true << "mycurve.kvr" << DragonSegments;
}

void OutsideTest::argumentsAreJoinedWithNothingBetween() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, fromCurrentFolder);
    QFETCH(QString, opened);
    QFETCH(int, segments);
    Documents docs;
    // Declared after docs, so it is destroyed first and restores the current folder before the
    // temporary folder is removed.
    CurrentFolder restore;
    QString folder = docs.dir.path();
    if (fromCurrentFolder) {
        QVERIFY(QDir::setCurrent(docs.dir.path()));
        folder = QDir::currentPath(); // the folder as the system names it
    }
    StartUp start(arguments, docs.dir.path());
    QVERIFY2(start.dialogs.warnings.isEmpty(), qPrintable(start.dialogs.warnings.join(", ")));
    // The stored name is the folder, a '/', and the joined name.
    QCOMPARE(start.window->fileName(), folder + QLatin1Char('/') + opened);
    QCOMPARE(start.window->windowTitle(), QStringLiteral("Kelvoran : ") + opened);
    QCOMPARE(start.window->generator().GenNo, segments);
}

void OutsideTest::unreadableNameKeepsTheDefaultGenerator_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no such file") << QStringList{"%1/nothing.kvr"};
    QTest::newRow("a folder") << QStringList{"%1/folder.kvr"};
    QTest::newRow("not a document") << QStringList{"%1/notes.kvr"};
    // An empty argument still counts as a name to open, and it fails.
    QTest::newRow("only an empty argument") << QStringList{""};
}

void OutsideTest::unreadableNameKeepsTheDefaultGenerator() {
    QFETCH(QStringList, arguments);
    Documents docs;
    StartUp start(arguments, docs.dir.path());
    QCOMPARE(start.dialogs.warnings, QStringList{CannotOpen});
    VerifyDefaultDocument(*start.window);
}

void OutsideTest::withoutArgumentsNothingIsOpened() {
    // Only the program's own path is present, so there is no document name at all.
    StartUp start({});
    QVERIFY(start.dialogs.warnings.isEmpty());
    VerifyDefaultDocument(*start.window);

    // Nothing at all, not even the program's own path.
    Main state;
    // An empty CommandLine, not even holding the program's path, must not warn either.
    FakeDialogs dialogs;
    TMainform w(state, dialogs, ClassicWindow());
    QVERIFY(dialogs.warnings.isEmpty());
    VerifyDefaultDocument(w);
}

void OutsideTest::dragEnterAcceptsLocalFilesOnly_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a file") << "file" << true;
    QTest::newRow("a web address") << "web" << false;
    QTest::newRow("text") << "text" << false;
}

void OutsideTest::dragEnterAcceptsLocalFilesOnly() {
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    WindowFixture f;
    QMimeData* data = nullptr;
    if (kind == QLatin1String("file")) {
        // Only local file URLs are accepted. A web URL and plain text holding a valid path are
        // both refused.
        data = FilesData({Example("koch.kvr")});
    } else if (kind == QLatin1String("web")) {
        data = FilesData({QStringLiteral("https://example.org/koch.kvr")});
    } else {
        data = new QMimeData;
        data->setText(Example("koch.kvr"));
    }
    // Owns the data, since DragEnterAccepted does not take it over.
    const std::unique_ptr<QMimeData> owned(data);
    QCOMPARE(DragEnterAccepted(f.w(), data), accepted);
}

void OutsideTest::dropOpensTheFirstFile_data() {
    QTest::addColumn<QStringList>("dropped");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<int>("segments");
    QTest::newRow("one file") << QStringList{"mycurve.kvr"} << "mycurve.kvr" << DragonSegments;
    // Only the first usable file opens. The rest of the list is ignored.
    QTest::newRow("three files") << QStringList{"my curve.kvr", "mycurve.kvr", "peano.kvr"}
                                 << "my curve.kvr" << KochSegments;
    // A web address is skipped, and the first local file after it opens.
    QTest::newRow("after a web address")
        << QStringList{"https://example.org/koch.kvr", "peano.kvr"} << "peano.kvr" << PeanoSegments;
    // Opened as it comes, without turning it into its stored form.
    QTest::newRow("a path with a dot")
        << QStringList{"./peano.kvr"} << "./peano.kvr" << PeanoSegments;
}

void OutsideTest::dropOpensTheFirstFile() {
    QFETCH(QStringList, dropped);
    QFETCH(QString, opened);
    QFETCH(int, segments);
    Documents docs;
    QStringList paths;
    for (const QString& name : dropped) {
        // Same rule as FilesData: strings with "://" stay URLs, the others become paths in the
        // document folder.
        paths << (name.contains(QLatin1String("://")) ? name : docs.path(name));
    }
    WindowFixture f;
    const DropOutcome outcome = Drop(f.w(), FilesData(paths));
    QVERIFY(outcome.accepted);
    // The window reports a copy, never a move, so the desktop leaves the file in place.
    QCOMPARE(outcome.action, Qt::CopyAction);
    QVERIFY2(f.dialogs.warnings.isEmpty(), qPrintable(f.dialogs.warnings.join(", ")));
    QCOMPARE(f.w().fileName(), docs.path(opened));
    QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : ") + QFileInfo(opened).fileName());
    QCOMPARE(f.w().generator().GenNo, segments);
}

void OutsideTest::dropInViewModeReturnsToEditMode() {
    Documents docs;
    WindowFixture f;
    f.click("SpeedButton3");
    QVERIFY(!f.w().nowEdit());
    QVERIFY(f.curve()->isVisible());
    QVERIFY(Drop(f.w(), FilesData({docs.path("mycurve.kvr")})).accepted);
    QVERIFY(f.w().nowEdit());
    QVERIFY(f.child("SBEdit")->isChecked());
    QVERIFY(!f.child("SpeedButton3")->isChecked());
    QVERIFY(f.editor()->isVisible());
    QVERIFY(!f.curve()->isVisible());
    // The depth chosen before the drop survives the switch back to edit mode.
    QCOMPARE(f.w().nowDepth(), 3);
    QCOMPARE(f.w().generator().GenNo, DragonSegments);
}

void OutsideTest::droppedFolderWarnsAndKeepsTheDocument() {
    Documents docs;
    WindowFixture f;
    // A document is open first, so each refusal can be shown to keep it.
    QVERIFY(Drop(f.w(), FilesData({docs.path("mycurve.kvr")})).accepted);
    for (const char* refused : {"folder.kvr", "notes.kvr", "nothing.kvr"}) {
        // Cleared on each pass, so every refused file must give exactly one warning.
        f.dialogs.warnings.clear();
        const DropOutcome outcome = Drop(f.w(), FilesData({docs.path(refused)}));
        QVERIFY(outcome.accepted);
        QCOMPARE(outcome.action, Qt::CopyAction);
        QCOMPARE(f.dialogs.warnings, QStringList{CannotOpen});
        QCOMPARE(f.w().fileName(), docs.path("mycurve.kvr"));
        QCOMPARE(f.w().generator().GenNo, DragonSegments);
        QCOMPARE(f.w().windowTitle(), QStringLiteral("Kelvoran : mycurve.kvr"));
    }
}

void OutsideTest::dropIsFinishedWhateverHappens() {
    Documents docs;
    WindowFixture f;
    // The warning itself fails: the error is reported and the drop still finished.
    f.dialogs.failingWarnings = 1;
    const DropOutcome failed = Drop(f.w(), FilesData({docs.path("folder.kvr")}));
    QVERIFY(failed.accepted);
    QCOMPARE(failed.action, Qt::CopyAction);
    QCOMPARE(f.dialogs.warnings,
             (QStringList{CannotOpen, QStringLiteral("the warning box failed")}));
    VerifyDefaultDocument(f.w());

    // A drag that carries no file is refused and opens nothing.
    f.dialogs.warnings.clear();
    auto* text = new QMimeData;
    text->setText(QStringLiteral("hello"));
    // The window refuses the drag on entry, so no drop event is ever sent.
    QVERIFY(!Drop(f.w(), text).entered);
    QVERIFY(f.dialogs.warnings.isEmpty());
    VerifyDefaultDocument(f.w());

    // The window goes on taking drops.
    QVERIFY(Drop(f.w(), FilesData({docs.path("peano.kvr")})).accepted);
    QCOMPARE(f.w().generator().GenNo, PeanoSegments);
}

QTEST_MAIN(OutsideTest)
#include "OutsideTest.moc"
