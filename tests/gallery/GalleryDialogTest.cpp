// The gallery dialog on the real examples folder: every curve of the index has its thumbnail,
// the thumbnails show the curves, and a click chooses the document and closes the dialog.
#include "GalleryDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using kelvoran::GalleryDialog;

// Each private slot runs as a separate test, and QTEST_MAIN supplies the application that the
// dialogs need.
class GalleryDialogTest : public QObject {
    Q_OBJECT

private slots:
    void showsEveryExampleWithNameNoteAndDimension() {
        GalleryDialog dialog(QStringLiteral(KELVORAN_EXAMPLES_DIR));
        // The examples folder's index must list at least 30 curves; the exact count is compared
        // with the thumbnails afterwards.
        QVERIFY(dialog.exampleCount() >= 30);
        const auto buttons = dialog.findChildren<QToolButton*>();
        int thumbnails = 0;
        for (QToolButton* b : buttons) {
            if (!b->objectName().startsWith("gallery:")) {
                continue;
            }
            ++thumbnails;
            QVERIFY(!b->text().isEmpty());
            // mid(8) drops the eight characters of "gallery:", so "gallery:koch.kvr" gives
            // "koch.kvr", the key used to find the note and dimension labels.
            const QString file = b->objectName().mid(8);
            auto* note = dialog.findChild<QLabel*>("note:" + file);
            auto* dimension = dialog.findChild<QLabel*>("dimension:" + file);
            QVERIFY(note && dimension);
            QVERIFY(!note->text().isEmpty());
            QVERIFY2(dimension->text().startsWith(QStringLiteral("次元 ")),
                     qPrintable(dimension->text()));
        }
        // Exactly one thumbnail per indexed example, with none missing and none extra.
        QCOMPARE(thumbnails, dialog.exampleCount());
        // The Koch curve: dimension log 4 / log 3, and a thumbnail with the line drawn on it.
        auto* koch = dialog.findChild<QToolButton*>("gallery:koch.kvr");
        QVERIFY(koch);
        QCOMPARE(koch->text(), QStringLiteral("コッホ曲線"));
        QCOMPARE(dialog.findChild<QLabel*>("dimension:koch.kvr")->text(),
                 QStringLiteral("次元 1.2619"));
        const QImage icon = koch->icon().pixmap(GalleryDialog::ThumbnailSize).toImage();
        int dark = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                // Counts pixels with a green channel below 100; a thumbnail with no line drawn on
                // it would give none.
                dark += qGreen(icon.pixel(x, y)) < 100;
            }
        }
        QVERIFY2(dark > 100, qPrintable(QString::number(dark)));
    }

    void aClickChoosesTheDocument() {
        GalleryDialog dialog(QStringLiteral(KELVORAN_EXAMPLES_DIR));
        dialog.show();
        // The dialog must be exposed before the button can take focus and receive the key press.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy chosen(&dialog, &GalleryDialog::exampleChosen);
        auto* dragon = dialog.findChild<QToolButton*>("gallery:dragon.kvr");
        QVERIFY(dragon);
        dragon->setFocus();
        // Space on the focused tool button clicks it, which is what selects the example.
        QTest::keyClick(dragon, Qt::Key_Space);
        QCOMPARE(chosen.size(), 1);
        // The signal carries the full path inside the examples folder, not just the file name.
        QCOMPARE(chosen.at(0).at(0).toString(),
                 QDir(QStringLiteral(KELVORAN_EXAMPLES_DIR)).filePath("dragon.kvr"));
        // Choosing an example also accepts and closes the dialog.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aFolderWithoutIndexShowsNothing() {
        QTemporaryDir empty;
        // A fresh temporary folder has no index, so the dialog must list no examples rather than
        // fail.
        GalleryDialog dialog(empty.path());
        QCOMPARE(dialog.exampleCount(), 0);
    }
};

QTEST_MAIN(GalleryDialogTest)
#include "GalleryDialogTest.moc"
