/*
 * Builds a dialog with x and y fields that accept arithmetic expressions, each followed by a red
 * label saying why it has no value. Every edit reruns Revalidate, which asks ReasonFor about both
 * fields and enables OK only when both reasons are empty. point() evaluates the same texts again
 * with the same evaluator. setPoint writes coordinates through CoordinateText, whose output
 * evaluates back to the same long double.
 */
#include "CoordinateDialog.h"

#include "ExpressionEvaluator.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace kelvoran {

namespace {

ExpressionResult Evaluate(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The evaluator takes a byte view, so the text is converted to UTF-8 first. The view lives
    // only as long as utf8 does within this call.
    return EvaluateExpression(std::string_view(utf8.constData(), utf8.size()));
}

} // namespace

CoordinateDialog::CoordinateDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CoordinateDialog"));
    setWindowTitle(tr("座標の入力"));

    xEdit_ = new QLineEdit(this);
    xEdit_->setObjectName(QStringLiteral("xField"));
    yEdit_ = new QLineEdit(this);
    yEdit_->setObjectName(QStringLiteral("yField"));
    xReason_ = new QLabel(this);
    xReason_->setObjectName(QStringLiteral("xReason"));
    yReason_ = new QLabel(this);
    yReason_->setObjectName(QStringLiteral("yReason"));
    for (QLineEdit* edit : {xEdit_, yEdit_}) {
        edit->setMinimumWidth(220);
    }
    for (QLabel* reason : {xReason_, yReason_}) {
        reason->setStyleSheet(QStringLiteral("color: #c00000"));
        reason->setMinimumWidth(200);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("x"), this), 0, 0);
    grid->addWidget(xEdit_, 0, 1);
    grid->addWidget(xReason_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("y"), this), 1, 0);
    grid->addWidget(yEdit_, 1, 1);
    grid->addWidget(yReason_, 1, 2);

    auto* note =
        new QLabel(tr("ワールド座標．式も書けます：+ − * / ^ ( ) sqrt sin cos tan pi 60°"), this);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addWidget(buttons_);

    connect(xEdit_, &QLineEdit::textChanged, this, &CoordinateDialog::Revalidate);
    connect(yEdit_, &QLineEdit::textChanged, this, &CoordinateDialog::Revalidate);
    // This runs once on the initial empty fields, so the reason labels and the OK button start in
    // the state those texts call for.
    Revalidate();
}

QString CoordinateDialog::CoordinateText(long double v) {
    // 21 significant digits give every long double back exactly.
    char text[64];
    // The %.21Lg format keeps up to 21 significant digits and drops trailing zeros, so 0.5 prints
    // as 0.5 and 1e30 as 1e+30.
    std::snprintf(text, sizeof text, "%.21Lg", v);
    // printf output here is plain ASCII, so decoding it as Latin-1 keeps it unchanged.
    return QString::fromLatin1(text);
}

void CoordinateDialog::setPoint(TPointE p) {
    xEdit_->setText(CoordinateText(p.x));
    yEdit_->setText(CoordinateText(p.y));
}

std::optional<TPointE> CoordinateDialog::point() const {
    const ExpressionResult x = Evaluate(xEdit_->text());
    const ExpressionResult y = Evaluate(yEdit_->text());
    // If either field fails, there is no point at all, never one with only one coordinate.
    if (!x.ok() || !y.ok()) {
        return std::nullopt;
    }
    return PointE(x.value, y.value);
}

QString CoordinateDialog::ReasonFor(const QString& expression) {
    const ExpressionResult r = Evaluate(expression);
    // The evaluator counts positions from 0 and the message counts from 1, so an error at position
    // 3 names the fourth character.
    const QString at = tr("%1文字目：").arg(r.position + 1);
    switch (r.error) {
    case ExpressionError::None:
        return QString();
    case ExpressionError::Empty:
        return tr("式がありません");
    case ExpressionError::UnexpectedCharacter:
        return at + tr("読めない文字です");
    case ExpressionError::MissingOperand:
        return at + tr("数か式が必要です");
    case ExpressionError::MissingParenthesis:
        return at + tr("「)」が足りません");
    case ExpressionError::UnknownName:
        return at + tr("知らない名前です");
    case ExpressionError::MissingArgument:
        return at + tr("「(」が必要です");
    // NotFinite and Empty are reported without the position prefix.
    case ExpressionError::NotFinite:
        return tr("値が有限になりません");
    case ExpressionError::TooDeep:
        return at + tr("括弧や符号の入れ子が深すぎます");
    }
    return QString();
}

void CoordinateDialog::Revalidate() {
    const QString xWhy = ReasonFor(xEdit_->text());
    const QString yWhy = ReasonFor(yEdit_->text());
    xReason_->setText(xWhy);
    yReason_->setText(yWhy);
    // OK is enabled only when both reasons are empty, that is, when both fields evaluate.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(xWhy.isEmpty() && yWhy.isEmpty());
}

} // namespace kelvoran
