// Colour along the curve: the line colour swatch's menu sets a second colour, at which the
// line ends.
#include "TMainform.h"

#include "ColorSwatch.h"
#include "Colors.h"
#include "Dialogs.h"
#include "Main.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QMenu>

namespace kelvoran {

void TMainform::CreatePenColorMenu() {
    penColorMenu_ = new QMenu(this);
    penColorMenu_->setObjectName(QStringLiteral("PenColorMenu"));
    auto* penColor = penColorMenu_->addAction(tr("線の色…"));
    penColor->setObjectName(QStringLiteral("ImPenColor"));
    penEndColorAction_ = penColorMenu_->addAction(tr("終点の色…"));
    penEndColorAction_->setObjectName(QStringLiteral("ImPenEndColor"));
    penEndColorAction_->setStatusTip(tr("線の色を始点から終点へ曲線の長さに沿って変えます"));
    noGradientAction_ = penColorMenu_->addAction(tr("色の変化なし"));
    noGradientAction_->setObjectName(QStringLiteral("ImNoGradient"));
    noGradientAction_->setCheckable(true);
    connect(penColor, &QAction::triggered, this, &TMainform::ShapePMouseUp);
    connect(penEndColorAction_, &QAction::triggered, this, &TMainform::PenEndColorClick);
    connect(noGradientAction_, &QAction::triggered, this, &TMainform::NoGradientClick);
    ui_->ShapeP->setOffersMenu(true);
    connect(ui_->ShapeP, &ColorSwatch::menuRequested, this, &TMainform::ShapePMenuRequested);
}

void TMainform::ShapePMenuRequested(const QPoint& globalPos) {
    noGradientAction_->setChecked(!main_.Figure.gradient);
    // Not modal: the menu works by itself, and the window's events go on.
    penColorMenu_->popup(globalPos);
}

void TMainform::PenEndColorClick() {
    const QColor preset =
        ToQColor(main_.Figure.gradient ? main_.Figure.penEndColor : session_->penColor());
    const std::optional<QColor> color = dialogs_.AskColor(preset);
    if (!color) {
        return; // cancelled: the line stays as it was
    }
    session_->setPenEndColor(FromQColor(*color));
    ShowPenSwatch();
    RenderCurve();
}

void TMainform::NoGradientClick() {
    if (!main_.Figure.gradient) {
        noGradientAction_->setChecked(true);
        return;
    }
    session_->setPenEndColor(std::nullopt);
    ShowPenSwatch();
    RenderCurve();
}

// The swatch shows the end colour in its right half while the line changes colour; a line of
// one colour leaves it as it always was.
void TMainform::ShowPenSwatch() {
    ui_->ShapeP->setSecondFillColor(main_.Figure.gradient
                                        ? std::optional<QColor>(ToQColor(main_.Figure.penEndColor))
                                        : std::nullopt);
}

std::optional<std::uint32_t> TMainform::penEndColor() const {
    return session_->penEndColor();
}

} // namespace kelvoran
