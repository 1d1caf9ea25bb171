// Whole figures and successive depths: the starting figure whose sides the generator replaces,
// its fill, the player that steps through the depths, and the previous depth drawn faintly.
// The controls live below the credits in the column's last panel and are made here, at the
// column's scale 1 geometry, before the window's scaling step scales them with the rest.
#include "TMainform.h"

#include "FormFonts.h"

#include "ColorSwatch.h"
#include "Colors.h"
#include "ColumnBand.h"
#include "Dialogs.h"
#include "Initiator.h"
#include "Main.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kelvoran {

namespace {

// The pace of the depth player.
constexpr int DepthPlayerIntervalMs = 700;

// Makes a column control on the panel in the column's font with a pixelHeight property of 13, and
// gives it the hint as both tooltip and status-bar tip; an empty hint sets neither.
template <typename Control>
Control* MakeControl(QWidget* panel, const char* name, const QString& hint) {
    auto* control = new Control(panel);
    control->setObjectName(QString::fromLatin1(name));
    control->setFont(ColumnControlFont());
    control->setProperty("pixelHeight", 13);
    if (!hint.isEmpty()) {
        control->setToolTip(hint);
        control->setStatusTip(hint);
    }
    return control;
}

// Index i stands for a starting figure of i + 1 sides: index 0, 線分, is one side, index 1 is two,
// and index 11, 十二角形, is twelve. The change handler and ShowFigureSettings convert between index
// and side count this way.
QStringList InitiatorNames() {
    return {
        TMainform::tr("線分"),   TMainform::tr("往復"),     TMainform::tr("三角形"),
        TMainform::tr("四角形"), TMainform::tr("五角形"),   TMainform::tr("六角形"),
        TMainform::tr("七角形"), TMainform::tr("八角形"),   TMainform::tr("九角形"),
        TMainform::tr("十角形"), TMainform::tr("十一角形"), TMainform::tr("十二角形"),
    };
}

// The items of the fill list, in order.
enum FillItem { FillOff, FillEvenOdd, FillNonZero };

} // namespace

void TMainform::CreateFigureControls() {
    QWidget* panel = ui_->Panel4;

    cboxInitiator = MakeControl<QComboBox>(
        panel, "cboxInitiator", tr("初期図形：生成元で置き換える辺（線分，往復，正多角形）"));
    cboxInitiator->addItems(InitiatorNames());
    // All twelve names show at once, with no scroll bar.
    cboxInitiator->setMaxVisibleItems(cboxInitiator->count());
    auto* label = band_->addLabelled(QStringLiteral("lblInitiator"), tr("初期図形"), cboxInitiator);
    label->setFont(ColumnControlFont());
    label->setProperty("pixelHeight", 13);

    cboxInward =
        MakeControl<QCheckBox>(panel, "cboxInward", tr("多角形を線分の左側（内向き）に置く"));
    cboxInward->setText(tr("内向き"));
    band_->addRow(cboxInward);

    cboxFill =
        MakeControl<QComboBox>(panel, "cboxFill", tr("閉じた図形の塗りつぶし：なし／偶奇／非ゼロ"));
    cboxFill->addItems({tr("塗らない"), tr("偶奇で塗る"), tr("非ゼロで塗る")});
    shapeFill = new ColorSwatch(panel);
    shapeFill->setObjectName(QStringLiteral("shapeFill"));
    shapeFill->setFixedSize(20, 20);
    shapeFill->setToolTip(tr("塗りつぶしの色"));
    shapeFill->setStatusTip(tr("塗りつぶしの色"));
    band_->addRow({cboxFill, shapeFill});

    // The player: a tool button that shows play while stopped and stop while it plays.
    SBPlay =
        MakeControl<QToolButton>(panel, "SBPlay", tr("深さを順に表示（もう一度押すと止まる）"));
    SBPlay->setCheckable(true);
    SBPlay->setAutoRaise(true);
    SBPlay->setFocusPolicy(Qt::StrongFocus);
    SBPlay->setToolButtonStyle(Qt::ToolButtonIconOnly);
    SBPlay->setIconSize(QSize(16, 16));
    // Sets the stopped look up front, since toggled only fires on a change of state.
    ShowPlayerState(false);
    connect(SBPlay, &QToolButton::toggled, this, &TMainform::ShowPlayerState);
    cboxPrevDepth =
        MakeControl<QCheckBox>(panel, "cboxPrevDepth", tr("一つ前の深さを薄く重ねて描く"));
    cboxPrevDepth->setText(tr("前の深さを薄く"));
    band_->addRow(SBPlay);
    band_->addRow(cboxPrevDepth);

    depthPlayer_ = new QTimer(this);
    depthPlayer_->setInterval(DepthPlayerIntervalMs);

    // The inward box and the player button report through clicked, which setChecked does not emit,
    // so other code can set them without re-entering these handlers.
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
    // The blockers stop the index changes below from reaching cboxInitiatorChange and
    // cboxFillChange, which would write the same figure back and redraw. The inward box needs no
    // blocker because it reports only through clicked.
    const QSignalBlocker initiator(cboxInitiator);
    const QSignalBlocker fill(cboxFill);
    cboxInitiator->setCurrentIndex(InitiatorSideCount(f) - 1);
    cboxInward->setChecked(f.initiatorInward);
    // An unfilled figure shows 塗らない whatever its rule. Otherwise NonZero shows 非ゼロで塗る, and any
    // other rule shows 偶奇で塗る.
    cboxFill->setCurrentIndex(!f.fill                           ? FillOff
                              : f.fillRule == FillRule::NonZero ? FillNonZero
                                                                : FillEvenOdd);
    shapeFill->setFillColor(ToQColor(f.fillColor));
    shapeFill->setOutlineColor(Qt::black);
}

void TMainform::ApplyFigureSettings(const FigureSettings& figure) {
    // The session is set first so that the controls and the pen swatch show the new figure.
    session_->setFigure(figure);
    ShowFigureSettings();
    ShowPenSwatch();
}

void TMainform::cboxInitiatorChange(int index) {
    FigureSettings figure = session_->figure();
    // Index 2, 三角形, stores 3 sides.
    figure.initiatorSides = index + 1;
    session_->setFigure(figure);
    DrawGenerator();
    // In edit mode only the generator is redrawn; in view mode the curve is also made again from
    // the new figure.
    if (!session_->editMode()) {
        MakeCurve();
    }
}

void TMainform::cboxInwardClick() {
    FigureSettings figure = session_->figure();
    figure.initiatorInward = cboxInward->isChecked();
    session_->setFigure(figure);
    DrawGenerator();
    if (!session_->editMode()) {
        MakeCurve();
    }
}

void TMainform::cboxFillChange(int index) {
    FigureSettings figure = session_->figure();
    figure.fill = index != FillOff;
    // The rule of a fill that is off is not kept, as in a document.
    figure.fillRule = index == FillNonZero ? FillRule::NonZero : FillRule::EvenOdd;
    session_->setFigure(figure);
    // A fill change only re-renders and does not call MakeCurve.
    RenderCurve();
}

void TMainform::shapeFillMouseUp() {
    const QColor preset = ToQColor(main_.Figure.fillColor);
    // A cancelled colour dialog keeps the preset, which is still stored and re-rendered.
    const QColor color = dialogs_.AskColor(preset).value_or(preset);
    FigureSettings figure = session_->figure();
    figure.fillColor = FromQColor(color);
    session_->setFigure(figure);
    shapeFill->setFillColor(color);
    RenderCurve();
}

void TMainform::ShowPlayerState(bool playing) {
    SBPlay->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaStop : QStyle::SP_MediaPlay));
    SBPlay->setText(playing ? QStringLiteral("■") : QStringLiteral("▶"));
    SBPlay->setAccessibleName(playing ? tr("深さの表示を止める") : tr("深さを順に表示"));
}

// The order matters: a running smooth growth is stopped first, then a chosen smooth growth starts,
// and only otherwise does the depth timer toggle.
void TMainform::SBPlayClick() {
    if (SmoothGrowthPlaying()) {
        StopSmoothGrowth();
        return;
    }
    if (SmoothGrowthChosen()) {
        StartSmoothGrowth();
        return;
    }
    if (depthPlayer_->isActive()) {
        depthPlayer_->stop();
        SBPlay->setChecked(false);
        return;
    }
    // The button is checked before the first tick, so the tick can clear it when no depth is
    // enabled; in that case the timer is not started.
    SBPlay->setChecked(true);
    DepthPlayerTick();
    if (SBPlay->isChecked()) {
        depthPlayer_->start();
    }
}

void TMainform::DepthPlayerTick() {
    // Back in edit mode (the edit button, a load or a reset) the player has nothing to show.
    const bool started = !depthPlayer_->isActive();
    if (session_->editMode() && !started) {
        depthPlayer_->stop();
        SBPlay->setChecked(false);
        return;
    }
    if (const int d = NextPlayedDepth()) {
        sbno[d]->setChecked(true);
        SpeedButton1Click(d);
        return;
    }
    depthPlayer_->stop();
    SBPlay->setChecked(false);
}

int TMainform::NextPlayedDepth() const {
    // The next enabled depth after the one shown, from the first again after the last.
    for (int step = 1; step <= DepthButtonCount; ++step) {
        // With depth 2 and step 1 this gives 3. From the last depth, (DepthButtonCount + 1 - 1) %
        // DepthButtonCount + 1 is 1, and a depth of 0 also starts at 1. The function returns 0
        // when no button is enabled.
        const int d = (session_->depth() + step - 1) % DepthButtonCount + 1;
        if (sbno[d] != nullptr && sbno[d]->isEnabled()) {
            return d;
        }
    }
    return 0;
}

void TMainform::cboxPrevDepthClick() {
    // In view mode the curve is made again so the change shows at once.
    if (!session_->editMode()) {
        MakeCurve();
    }
}

} // namespace kelvoran
