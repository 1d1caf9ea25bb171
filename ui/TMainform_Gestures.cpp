// The curve's gestures beyond the design's clicks: the wheel zooms about the pointer, a drag
// pans, + and − zoom about the middle, the arrow keys pan, and the status bar shows the
// magnification. The editor's keys: Escape puts a dragged point back, Delete removes the
// hovered interior point.
#include "TMainform.h"

#include "GeneratorStep.h"

#include "CurveGestures.h"
#include "Dialogs.h"
#include "EditorCanvas.h"
#include "ImageControl.h"
#include "Main.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace kelvoran {

void TMainform::CImgWheel(int notches, int X, int Y) {
    if (session_->fitToImage()) {
        return; // a fitted picture has no view to zoom
    }
    ZoomAboutPixel(view_, TPoint{X, Y}, notches);
    RenderCurve();
    ShowMagnification();
}

void TMainform::ZoomAboutCentre(int notches) {
    if (session_->editMode() || session_->fitToImage()) {
        return;
    }
    ZoomAboutPixel(view_, TPoint{CImg->width() / 2, CImg->height() / 2}, notches);
    RenderCurve();
    ShowMagnification();
}

void TMainform::PanCurve(int dx, int dy) {
    if (session_->editMode() || session_->fitToImage()) {
        return;
    }
    PanByPixels(view_, dx, dy);
    RenderCurve();
    ShowMagnification();
}

void TMainform::CImgKey(int key) {
    const int step = std::max(std::min(CImg->width(), CImg->height()) / ArrowPanDivisor, 1);
    switch (key) {
    case Qt::Key_Left:
        PanCurve(step, 0);
        break;
    case Qt::Key_Right:
        PanCurve(-step, 0);
        break;
    case Qt::Key_Up:
        PanCurve(0, step);
        break;
    case Qt::Key_Down:
        PanCurve(0, -step);
        break;
    default:
        break;
    }
}

void TMainform::keyPressEvent(QKeyEvent* event) {
    // Arrow keys that no control took pan the curve.
    if (!session_->editMode()) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            CImgKey(event->key());
            event->accept();
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(event);
}

void TMainform::SetUpMagnificationReadout() {
    // At the right of the status bar, in view mode only: edit mode shows no curve to magnify.
    lblMagnification_ = new QLabel(ui_->StatusBar1);
    lblMagnification_->setObjectName(QStringLiteral("lblMagnification"));
    lblMagnification_->setContentsMargins(4, 0, 8, 0);
    lblMagnification_->setToolTip(tr("最初の表示に対する倍率"));
    ui_->StatusBar1->addPermanentWidget(lblMagnification_);
    lblMagnification_->setVisible(false);
    connect(session_, &SessionModel::editModeChanged, this, &TMainform::ShowMagnification);
}

void TMainform::ShowMagnification() {
    if (lblMagnification_ == nullptr) {
        return;
    }
    lblMagnification_->setText(
        tr("倍率 %1").arg(QString::fromStdString(MagnificationText(session_->magnification()))));
    // The classic window's status bar stays the one plain text part it was designed as.
    lblMagnification_->setVisible(!options_.classic && !session_->editMode());
}

void TMainform::CancelDrag() {
    if (!NowMouseDown || !gestureBefore_ || !session_->editMode()) {
        return;
    }
    // The point goes back, and the release that follows records nothing.
    main_.Gen = *gestureBefore_;
    gestureBefore_.reset();
    NowMouseDown = false;
    DrawGenerator();
}

void TMainform::DeleteHoveredPoint() {
    if (!session_->editMode() || NowMouseDown) {
        return;
    }
    ImDeletePointClick();
}

} // namespace kelvoran
