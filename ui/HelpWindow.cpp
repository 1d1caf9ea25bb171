/*
 * Shows the mouse and key guide as HTML in a non-modal dialog. Three static tables hold the
 * untranslated rows. They are marked with the context kelvoran::HelpWindow so that HelpWindow::tr
 * finds their translations. Section turns one table into an escaped HTML table. GuideText joins
 * the three sections, and the constructor shows the result in a text browser with a Close button.
 */
#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <iterator>

namespace kelvoran {

namespace {

// Both texts are source strings; they are translated only when a section is built.
struct GuideRow {
    const char* what;
    const char* how;
};

// The rows of the guide, as the window knows them.
constexpr GuideRow EditorRows[] = {
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "点を移動"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "ドラッグ")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "点を格子点に移す"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Shift+ドラッグ")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "線分を分割"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "線分の左クリック")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "置き換えの向きを変える"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "線分の右クリック")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "点を削除"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "点の右クリック，または点の上で Delete")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "座標を数式で入力"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "点のダブルクリック")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "ドラッグを取り消す"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Esc")},
};
// Rows appear in the window in the order they are listed here.
constexpr GuideRow CurveRows[] = {
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "拡大（√2倍）"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "左クリック，ホイールを奥へ，+")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "縮小"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "右クリック，ホイールを手前へ，−")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "中央へ移動"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Shift+クリック，中ボタン")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "表示を動かす"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "ドラッグ，矢印キー")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "最初の表示に戻す"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "表示 → 全体を表示")},
};
constexpr GuideRow KeyRows[] = {
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "開く／記録／名前を付けて記録"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Ctrl+O／Ctrl+S／Ctrl+Shift+S")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "画像のコピー"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Ctrl+C")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "元に戻す／やり直し"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Ctrl+Z／Ctrl+Shift+Z，Ctrl+Y")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "メニューバーを表示／隠す"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Ctrl+M")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "この使い方"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "F1")},
    {QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "終了"),
     QT_TRANSLATE_NOOP("kelvoran::HelpWindow", "Ctrl+Q")},
};

// The title and every translated cell are HTML-escaped, so characters such as < or & in a
// translation show as text. count comes from std::size of the table.
QString Section(const QString& title, const GuideRow* rows, int count) {
    QString html = QStringLiteral("<h3>%1</h3><table cellspacing='4'>").arg(title.toHtmlEscaped());
    for (int i = 0; i < count; ++i) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(HelpWindow::tr(rows[i].what).toHtmlEscaped(),
                         HelpWindow::tr(rows[i].how).toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Kelvoran の使い方"));
    auto* text = new QTextBrowser(this);
    text->setObjectName(QStringLiteral("helpText"));
    text->setHtml(GuideText());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close hides the window without ending any modal loop; the dialog is meant to be shown
    // non-modally.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(520, 560);
}

// Static, so the text can be built without a window.
QString HelpWindow::GuideText() {
    return Section(tr("生成元の編集"), EditorRows, std::size(EditorRows)) +
           Section(tr("曲線の表示"), CurveRows, std::size(CurveRows)) +
           Section(tr("キー"), KeyRows, std::size(KeyRows));
}

} // namespace kelvoran
