// The depth player's smooth growth, 表示 → なめらかに再生: with it chosen, ▶ shows every depth
// growing into the next, each segment turning into its replacement, at a steady frame rate,
// and each step ends on the deeper depth's own picture. The frames are drawn through the same
// picture as the screen's other pictures. Off by default and in the classic window, so that ▶
// steps through the depths as it always has.
#include "TMainform.h"

#include "AppSettings.h"
#include "GrowthPacer.h"
#include "ImageControl.h"
#include "Main.h"
#include "SessionModel.h"
#include "ShownPicture.h"

#include <QAction>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolButton>

#include <new>

namespace kelvoran {

void TMainform::CreateSmoothGrowthAction() {
    smoothGrowthAction_ =
        AddAction("actionSmoothGrowth", tr("なめらかに再生"),
                  tr("▶で深さから次の深さへ曲線が育つ様子をなめらかに表示します"));
    smoothGrowthAction_->setCheckable(true);
    // Remembered, except in the classic window, which starts as designed.
    if (!options_.classic) {
        smoothGrowthAction_->setChecked(settings_->smoothGrowth());
    }
    growthPacer_ = new GrowthPacer(this);
    connect(growthPacer_->timer(), &QTimer::timeout, this, &TMainform::SmoothGrowthTick);
    connect(smoothGrowthAction_, &QAction::toggled, this, [this](bool on) {
        // A player already running stops; the next ▶ plays as now chosen.
        if (SmoothGrowthPlaying()) {
            StopSmoothGrowth();
        } else if (depthPlayer_->isActive()) {
            depthPlayer_->stop();
            SBPlay->setChecked(false);
        }
        settings_->setSmoothGrowth(on);
    });
}

bool TMainform::SmoothGrowthChosen() const {
    return smoothGrowthAction_ != nullptr && smoothGrowthAction_->isChecked();
}

bool TMainform::SmoothGrowthPlaying() const {
    return growthPacer_ != nullptr && growthPacer_->isActive();
}

void TMainform::StartSmoothGrowth() {
    SBPlay->setChecked(true);
    if (session_->editMode()) {
        // From the editor the player first shows the next depth at once, as it always has.
        const int next = NextPlayedDepth();
        if (next == 0) {
            SBPlay->setChecked(false);
            return;
        }
        ShowPlayedDepth(next);
    }
    BeginGrowthStep();
}

void TMainform::HaltSmoothGrowth() {
    if (growthPacer_ != nullptr) {
        growthPacer_->stop();
    }
    growthFrameShown_ = false;
    SBPlay->setChecked(false);
}

void TMainform::StopSmoothGrowth() {
    const bool between = growthFrameShown_;
    HaltSmoothGrowth();
    if (between && !session_->editMode()) {
        RenderCurve();
    }
}

void TMainform::ShowPlayedDepth(int depth) {
    const QScopedValueRollback<bool> own(drawingGrowthStep_, true);
    sbno[depth]->setChecked(true);
    SpeedButton1Click(depth);
    growthFrameShown_ = false;
}

void TMainform::BeginGrowthStep() {
    growthTarget_ = NextPlayedDepth();
    if (growthTarget_ == 0) {
        HaltSmoothGrowth();
        return;
    }
    // Only the figure at depth grows into the next one: a detail picture is expanded past its
    // depth for the view, and a wrap from the last depth to the first has nothing between.
    // Such a step holds its picture for the step's time, then shows the next depth.
    growthPrepared_ = false;
    if (growthTarget_ == session_->depth() + 1 && !DetailMode() &&
        builtCurve_.holds(main_.Gen, main_.Figure, session_->depth())) {
        try {
            if (!depthGrowth_) {
                depthGrowth_ = std::make_unique<DepthGrowth>();
            }
            growthPrepared_ =
                depthGrowth_->Prepare(main_.Gen, main_.Figure, session_->depth(), *main_.CurveLine);
        } catch (const std::bad_alloc&) {
            depthGrowth_.reset(); // too little memory for the in-betweens: the step just holds
        }
    }
    growthPacer_->startStep();
}

void TMainform::SmoothGrowthTick() {
    // Back in edit mode (the edit button, a load or a reset) the player has nothing to show.
    if (session_->editMode()) {
        HaltSmoothGrowth();
        return;
    }
    const int frame = growthPacer_->takeDueFrame();
    if (frame == 0) {
        return;
    }
    if (frame < GrowthPacer::FramesPerStep) {
        if (growthPrepared_) {
            ShowGrowthFrame(static_cast<long double>(frame) / GrowthPacer::FramesPerStep);
        }
        return;
    }
    // The step ends on the deeper depth's own picture, then the next step begins from it.
    if (sbno[growthTarget_] == nullptr || !sbno[growthTarget_]->isEnabled()) {
        StopSmoothGrowth();
        return;
    }
    ShowPlayedDepth(growthTarget_);
    BeginGrowthStep();
}

void TMainform::ShowGrowthFrame(long double t) {
    // The picture of the deeper depth, drawn from the in-between curve instead of its figure:
    // its look, its view or fit, and the faint underlay of the depth it grows from.
    PictureRequest request = CurrentPictureRequest();
    request.depth = growthTarget_;
    request.detail = false;
    try {
        request.figureAtDepth = &depthGrowth_->At(t);
        const ShownPicture frame = BuildShownPicture(request);
        growthFrameShown_ = true;
        frame.paintOnto(CImg->picture());
    } catch (const std::bad_alloc&) {
        // Too little memory for a frame: the player stops on the depth's own picture.
        growthFrameShown_ = true;
        StopSmoothGrowth();
        return;
    }
    CImg->update();
}

} // namespace kelvoran
