// Rounded corners: a slider in the column's band and a menu of steps in the 図形 menu, both
// writing the figure's corner rounding. A change is one undo step: a drag of the slider from
// its press to its release, a key or a menu item on its own.
#include "TMainform.h"

#include "ColumnBand.h"
#include "CornerRounding.h"
#include "FormFonts.h"
#include "GeneratorStep.h"
#include "Main.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace kelvoran {

namespace {

// The slider's steps: hundredths, up to the largest rounding.
constexpr int RoundingSteps = 100;
constexpr int LargestStep = static_cast<int>(MaxCornerRounding * RoundingSteps);
// The menu's steps, in hundredths.
constexpr int MenuSteps[] = {0, 10, 20, 25, 30, 40, 50};

int StepOf(double rounding) {
    return static_cast<int>(std::lround(rounding * RoundingSteps));
}

QString StepText(int step) {
    return QString::number(static_cast<double>(step) / RoundingSteps, 'f', 2);
}

} // namespace

void TMainform::CreateCornerControls() {
    QWidget* panel = ui_->Panel4;
    const QString hint =
        tr("角を丸める：角の前後の短い方の辺のこの割合の所から曲線でつなぎます（0 で角のまま）");
    sliderRound = new QSlider(Qt::Horizontal, panel);
    sliderRound->setObjectName(QStringLiteral("sliderRound"));
    sliderRound->setRange(0, LargestStep);
    sliderRound->setSingleStep(1);
    sliderRound->setPageStep(5);
    sliderRound->setFocusPolicy(Qt::StrongFocus);
    sliderRound->setToolTip(hint);
    sliderRound->setStatusTip(hint);
    lblRoundValue = new QLabel(StepText(0), panel);
    lblRoundValue->setObjectName(QStringLiteral("lblRoundValue"));
    lblRoundValue->setFont(ColumnControlFont());
    lblRoundValue->setProperty("pixelHeight", 13);
    lblRoundValue->setStatusTip(hint);
    // Wide enough for "0.50" whatever the value shown.
    lblRoundValue->setMinimumWidth(lblRoundValue->fontMetrics().horizontalAdvance(StepText(50)));
    auto* label = new QLabel(tr("角を丸める"), panel);
    label->setObjectName(QStringLiteral("lblRound"));
    label->setFont(ColumnControlFont());
    label->setProperty("pixelHeight", 13);
    label->setBuddy(sliderRound);
    band_->addRow(label);
    band_->addRow({sliderRound, lblRoundValue});

    // The 図形 menu's steps, checked while the slider is on one of them.
    auto* steps = new QActionGroup(this);
    steps->setObjectName(QStringLiteral("roundGroup"));
    for (const int step : MenuSteps) {
        auto* item = AddAction(
            qPrintable(QStringLiteral("actionRound%1").arg(step)),
            step == 0 ? tr("丸めない") : StepText(step),
            step == 0 ? tr("角を丸めません")
                      : tr("角を，前後の短い方の辺の %1 倍の所から丸めます").arg(StepText(step)));
        item->setCheckable(true);
        steps->addAction(item);
        connect(item, &QAction::triggered, sliderRound,
                [this, step] { sliderRound->setValue(step); });
    }

    connect(sliderRound, &QSlider::sliderPressed, this,
            [this] { roundingBefore_ = session_->figure(); });
    connect(sliderRound, &QSlider::valueChanged, this, &TMainform::sliderRoundChange);
    connect(sliderRound, &QSlider::sliderReleased, this, &TMainform::sliderRoundReleased);
    connect(session_, &SessionModel::figureChanged, this, &TMainform::ShowCornerRounding);
    ShowCornerRounding();
}

void TMainform::sliderRoundChange(int value) {
    const FigureSettings before = session_->figure();
    FigureSettings figure = before;
    figure.cornerRounding = static_cast<double>(value) / RoundingSteps;
    session_->setFigure(figure);
    RenderCurve();
    // A drag becomes one step when the slider is let go; keys and menu items are steps now.
    if (!sliderRound->isSliderDown()) {
        RecordGeneratorChange(tr("角を丸める"), GeneratorSnapshot{main_.Gen, before, std::nullopt});
    }
}

void TMainform::sliderRoundReleased() {
    if (!roundingBefore_) {
        return;
    }
    const GeneratorSnapshot before{main_.Gen, *roundingBefore_, std::nullopt};
    roundingBefore_.reset();
    RecordGeneratorChange(tr("角を丸める"), before);
}

void TMainform::ShowCornerRounding() {
    if (sliderRound == nullptr) {
        return;
    }
    const int step = StepOf(session_->figure().cornerRounding);
    if (sliderRound->value() != step) {
        const QSignalBlocker blocker(sliderRound);
        sliderRound->setValue(step);
    }
    lblRoundValue->setText(StepText(step));
    // A rounding between the menu's steps checks none of them.
    QAction* item = action(QStringLiteral("actionRound%1").arg(step));
    if (item != nullptr) {
        item->setChecked(true);
    } else if (auto* steps = findChild<QActionGroup*>(QStringLiteral("roundGroup"));
               steps != nullptr && steps->checkedAction() != nullptr) {
        steps->checkedAction()->setChecked(false);
    }
}

} // namespace kelvoran
