// Whole figures and successive depths: the starting figure whose sides the generator replaces,
// its fill, the player that steps through the depths, and the previous depth drawn faintly.
// The controls live below the credits in the column's last panel and are made here, at the
// column's scale 1 geometry, before the window's scaling step scales them with the rest.
#include "TMainform.h"

#include "FormFonts.h"

#include "ColorSwatch.h"
#include "Colors.h"
#include "Dialogs.h"
#include "Initiator.h"
#include "Main.h"
#include "ui_Mainform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace kelvoran {

namespace {

// The pace of the depth player.
constexpr int DepthPlayerIntervalMs = 700;

template <typename Control>
Control* MakeControl(QWidget* panel, const char* name, const QRect& geometry, const QString& hint) {
    auto* control = new Control(panel);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    control->setFont(ColumnControlFont());
    control->setProperty("pixelHeight", 13);
    if (!hint.isEmpty()) {
        control->setToolTip(hint);
        control->setStatusTip(hint);
    }
    return control;
}

const QStringList InitiatorNames = {
    QStringLiteral("線分"),   QStringLiteral("往復"),     QStringLiteral("三角形"),
    QStringLiteral("四角形"), QStringLiteral("五角形"),   QStringLiteral("六角形"),
    QStringLiteral("七角形"), QStringLiteral("八角形"),   QStringLiteral("九角形"),
    QStringLiteral("十角形"), QStringLiteral("十一角形"), QStringLiteral("十二角形"),
};

// The items of the fill list, in order.
enum FillItem { FillOff, FillEvenOdd, FillNonZero };

} // namespace

void TMainform::CreateFigureControls() {
    QWidget* panel = ui_->Panel4;

    auto* label = MakeControl<QLabel>(panel, "lblInitiator", QRect(8, 218, 50, 16), {});
    label->setText(QStringLiteral("初期図形"));
    cboxInitiator = MakeControl<QComboBox>(
        panel, "cboxInitiator", QRect(60, 215, 80, 20),
        QStringLiteral("初期図形：生成元で置き換える辺（線分，往復，正多角形）"));
    cboxInitiator->addItems(InitiatorNames);
    cboxInitiator->setMaxVisibleItems(InitiatorNames.size());

    cboxInward = MakeControl<QCheckBox>(panel, "cboxInward", QRect(8, 238, 132, 17),
                                        QStringLiteral("多角形を線分の左側（内向き）に置く"));
    cboxInward->setText(QStringLiteral("内向き"));

    // The list names the option itself: the column has no room for a label beside it.
    cboxFill = MakeControl<QComboBox>(panel, "cboxFill", QRect(8, 258, 108, 20),
                                      QStringLiteral("閉じた図形の塗りつぶし：なし／偶奇／非ゼロ"));
    cboxFill->addItems({QStringLiteral("塗りつぶしなし"), QStringLiteral("偶奇で塗る"),
                        QStringLiteral("非ゼロで塗る")});
    shapeFill = new ColorSwatch(panel);
    shapeFill->setObjectName(QStringLiteral("shapeFill"));
    shapeFill->setGeometry(120, 258, 20, 20);
    shapeFill->setToolTip(QStringLiteral("塗りつぶしの色"));
    shapeFill->setStatusTip(QStringLiteral("塗りつぶしの色"));

    SBPlay = MakeControl<QToolButton>(panel, "SBPlay", QRect(8, 281, 24, 18),
                                      QStringLiteral("深さを順に表示（もう一度押すと止まる）"));
    SBPlay->setText(QStringLiteral("▶"));
    SBPlay->setCheckable(true);
    SBPlay->setAutoRaise(true);
    SBPlay->setFocusPolicy(Qt::NoFocus);
    cboxPrevDepth = MakeControl<QCheckBox>(panel, "cboxPrevDepth", QRect(36, 281, 104, 17),
                                           QStringLiteral("一つ前の深さを薄く重ねて描く"));
    cboxPrevDepth->setText(QStringLiteral("前の深さを薄く"));

    depthPlayer_ = new QTimer(this);
    depthPlayer_->setInterval(DepthPlayerIntervalMs);

    connect(cboxInitiator, &QComboBox::currentIndexChanged, this, &TMainform::cboxInitiatorChange);
    connect(cboxInward, &QCheckBox::clicked, this, &TMainform::cboxInwardClick);
    connect(cboxFill, &QComboBox::currentIndexChanged, this, &TMainform::cboxFillChange);
    connect(shapeFill, &ColorSwatch::released, this, &TMainform::shapeFillMouseUp);
    connect(SBPlay, &QToolButton::clicked, this, &TMainform::SBPlayClick);
    connect(depthPlayer_, &QTimer::timeout, this, &TMainform::DepthPlayerTick);
    connect(cboxPrevDepth, &QCheckBox::clicked, this, &TMainform::cboxPrevDepthClick);
}

void TMainform::ShowFigureSettings() {
    if (cboxInitiator == nullptr) {
        return;
    }
    const FigureSettings& f = main_.Figure;
    const QSignalBlocker initiator(cboxInitiator);
    const QSignalBlocker fill(cboxFill);
    cboxInitiator->setCurrentIndex(InitiatorSideCount(f) - 1);
    cboxInward->setChecked(f.initiatorInward);
    cboxFill->setCurrentIndex(!f.fill                           ? FillOff
                              : f.fillRule == FillRule::NonZero ? FillNonZero
                                                                : FillEvenOdd);
    shapeFill->setFillColor(ToQColor(f.fillColor));
    shapeFill->setOutlineColor(Qt::black);
}

void TMainform::ApplyFigureSettings(const FigureSettings& figure) {
    main_.Figure = figure;
    ShowFigureSettings();
    ShowPenSwatch();
}

void TMainform::cboxInitiatorChange(int index) {
    main_.Figure.initiatorSides = index + 1;
    DrawGenerator();
    if (!NowEdit) {
        MakeCurve();
    }
}

void TMainform::cboxInwardClick() {
    main_.Figure.initiatorInward = cboxInward->isChecked();
    DrawGenerator();
    if (!NowEdit) {
        MakeCurve();
    }
}

void TMainform::cboxFillChange(int index) {
    main_.Figure.fill = index != FillOff;
    // The rule of a fill that is off is not kept, as in a document.
    main_.Figure.fillRule = index == FillNonZero ? FillRule::NonZero : FillRule::EvenOdd;
    RenderCurve();
}

void TMainform::shapeFillMouseUp() {
    const QColor preset = ToQColor(main_.Figure.fillColor);
    const QColor color = dialogs_.AskColor(preset).value_or(preset);
    main_.Figure.fillColor = FromQColor(color);
    shapeFill->setFillColor(color);
    RenderCurve();
}

void TMainform::SBPlayClick() {
    if (depthPlayer_->isActive()) {
        depthPlayer_->stop();
        SBPlay->setChecked(false);
        return;
    }
    SBPlay->setChecked(true);
    DepthPlayerTick();
    if (SBPlay->isChecked()) {
        depthPlayer_->start();
    }
}

void TMainform::DepthPlayerTick() {
    // Back in edit mode (the edit button, a load or a reset) the player has nothing to show.
    const bool started = !depthPlayer_->isActive();
    if (NowEdit && !started) {
        depthPlayer_->stop();
        SBPlay->setChecked(false);
        return;
    }
    // The next enabled depth after the one shown, from the first again after the last.
    for (int step = 1; step <= DepthButtonCount; ++step) {
        const int d = (NowDepth + step - 1) % DepthButtonCount + 1;
        if (sbno[d] != nullptr && sbno[d]->isEnabled()) {
            sbno[d]->setChecked(true);
            SpeedButton1Click(d);
            return;
        }
    }
    depthPlayer_->stop();
    SBPlay->setChecked(false);
}

void TMainform::cboxPrevDepthClick() {
    if (!NowEdit) {
        MakeCurve();
    }
}

} // namespace kelvoran
