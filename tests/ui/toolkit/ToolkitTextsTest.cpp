// Qt's own texts in the window's message boxes and dialogs are Japanese, like the rest of the
// window, on a system set to English.
#include "RealDialogs.h"
#include "ToolkitTranslation.h"
#include "WindowFixture.h"

#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace kelvoran;
using namespace kelvoran::test;

namespace {

// Once the modal loop runs: what the message box's buttons say, then a click on No.
struct MessageBoxReader {
    QString yes;
    QString no;
    QString informative;

    void ReadAndAnswerNo() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        if (QAbstractButton* b = box->button(QMessageBox::Yes)) {
            yes = b->text();
        }
        if (QAbstractButton* b = box->button(QMessageBox::No)) {
            no = b->text();
            b->click();
        }
        informative = box->informativeText();
        if (QAbstractButton* b = box->button(QMessageBox::Ok)) {
            b->click();
        }
    }
};

} // namespace

class ToolkitTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(InstallJapaneseToolkitTexts(*qApp)); }
    void yesAndNoAreJapanese();
    void warningShowsItsDetailBeneath();
    void colourDialogIsJapanese();
};

void ToolkitTextsTest::yesAndNoAreJapanese() {
    WindowFixture f;
    RealDialogs dialogs(&f.w());
    MessageBoxReader reader;
    QTimer::singleShot(0, [&reader] { reader.ReadAndAnswerNo(); });
    QVERIFY(!dialogs.AskYesNo(QStringLiteral("終了しますよ")));
    // Qt's Japanese catalogue: the word, then the access key in brackets.
    QCOMPARE(reader.yes, QStringLiteral("はい(&Y)"));
    QCOMPARE(reader.no, QStringLiteral("いいえ(&N)"));
}

void ToolkitTextsTest::warningShowsItsDetailBeneath() {
    WindowFixture f;
    RealDialogs dialogs(&f.w());
    MessageBoxReader reader;
    QTimer::singleShot(0, [&reader] { reader.ReadAndAnswerNo(); });
    dialogs.WarnWithDetail(QStringLiteral("このファイルは開けません"),
                           QStringLiteral("/tmp/x.kvr\nthe file cannot be read"));
    QCOMPARE(reader.informative, QStringLiteral("/tmp/x.kvr\nthe file cannot be read"));
}

void ToolkitTextsTest::colourDialogIsJapanese() {
    // The colour dialog's buttons and labels come from the same catalogue.
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    bool anyJapanese = false;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>()) {
        for (const QChar c : b->text()) {
            anyJapanese = anyJapanese || c.unicode() >= 0x3040;
        }
    }
    QVERIFY(anyJapanese);
}

QTEST_MAIN(ToolkitTextsTest)
#include "ToolkitTextsTest.moc"
