// The curve view: building and rendering the curve, zooming, and the drawing-style controls.
#include "TMainform.h"

#include "BuildCurve.h"
#include "BuildFigure.h"
#include "ClipboardPayload.h"
#include "Colors.h"
#include "CursorTable.h"
#include "CurveGestures.h"
#include "CurvePicture.h"
#include "Dialogs.h"
#include "DocumentLook.h"
#include "Expansion.h"
#include "ImageControl.h"
#include "Initiator.h"
#include "Main.h"
#include "SessionModel.h"
#include "ShownPicture.h"
#include "ui_Mainform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalBlocker>

#include <cstdlib>

#include <new>

namespace kelvoran {

void TMainform::CImgMouseMove(ShiftState, int X, int Y) {
    CImg->setCursor(cursors_->Cursor(4));
    if (!NowMouseDown) {
        return;
    }
    // A press that moves more than a few pixels pans instead of zooming.
    if (!panning_ &&
        (std::abs(X - pressAt_.x()) > PanThreshold || std::abs(Y - pressAt_.y()) > PanThreshold)) {
        panning_ = true;
        lastPanAt_ = pressAt_;
    }
    if (panning_) {
        PanCurve(X - lastPanAt_.x(), Y - lastPanAt_.y());
        lastPanAt_ = QPoint(X, Y);
    }
}

void TMainform::CImgMouseDown(MouseButton, ShiftState, int X, int Y) {
    if (ui_->cboxWide->isChecked()) {
        // A fitted picture has no view to zoom; the press is not accepted.
        dialogs_.Beep();
        dialogs_.Warn(tr("［自動ｻｲｽﾞ調整］がチェックされているときはズームできません."));
        return;
    }
    NowMouseDown = true;
    pressAt_ = QPoint(X, Y);
    panning_ = false;
}

void TMainform::CImgMouseUp(MouseButton button, ShiftState shift, int X, int Y) {
    if (!NowMouseDown) {
        return;
    }
    NowMouseDown = false;
    if (panning_) {
        panning_ = false;
        return; // the drag has moved the picture already
    }
    ZoomAtRelease(view_, TPoint{X, Y}, button, shift, Img1->width(), Img1->height());
    RenderCurve();
    ShowMagnification();
}

void TMainform::MakeCurve() {
    if (!builtCurve_.holds(main_.Gen, main_.Figure, session_->depth())) {
        builtCurve_.forget();
        BuildFigure(main_.Gen, main_.Figure, session_->depth(), *main_.CurveLine);
        builtCurve_.record(main_.Gen, main_.Figure, session_->depth());
    }
    RenderCurve();
}

void TMainform::RenderCurve() {
    // Whatever draws the picture anew stops the smooth growth: a depth click, a zoom, an edit.
    if (!drawingGrowthStep_ && SmoothGrowthPlaying()) {
        HaltSmoothGrowth();
    }
    // The pen width list gives up the keyboard focus, so that the arrow keys don't keep
    // changing the width unnoticed.
    if (focusWidget() == ui_->cboxPenWidth) {
        ui_->cboxPenWidth->clearFocus();
    }
    try {
        if (CImg->picture().isNull()) {
            throw std::bad_alloc(); // the image itself could not be made
        }
        metaImg = std::make_unique<ShownPicture>(BuildShownPicture(CurrentPictureRequest()));
        ShowDetailNotes(*metaImg);
        metaImg->paintOnto(CImg->picture());
    } catch (const std::bad_alloc&) {
        // Too little memory for this picture: said, and the window goes on without it.
        metaImg.reset();
        CImg->picture().fill(Qt::white);
        dialogs_.Warn(tr("メモリが足りないため，曲線を描けません."));
    }
    CImg->update();
    RefineDetailPicture();
}

PictureRequest TMainform::CurrentPictureRequest() {
    PictureRequest request;
    request.generator = main_.Gen;
    request.figure = main_.Figure;
    request.look = PictureLook{session_->backgroundColor(), session_->penColor(),
                               ui_->cboxPenWidth->currentIndex()};
    request.depth = NowDepth;
    request.view = view_;
    request.fit = ui_->cboxWide->isChecked();
    request.width = CImg->width();
    request.height = CImg->height();
    request.detail = DetailMode();
    request.faintPrevious = cboxPrevDepth != nullptr && cboxPrevDepth->isChecked();
    // MakeCurve keeps the buffer built for the generator, the figure and the depth shown.
    request.figureAtDepth = main_.CurveLine.get();
    request.curves = &figureCurves_;
    return request;
}

void TMainform::cboxPenWidthChange() {
    RenderCurve();
}

void TMainform::cboxWideClick() {
    MakeCurve();
}

void TMainform::shapeBMouseUp() {
    // A cancelled dialog keeps the preset colour, which is applied again all the same.
    const QColor color = dialogs_.AskColor(ToQColor(session_->backgroundColor()))
                             .value_or(ToQColor(session_->backgroundColor()));
    ui_->shapeB->setFillColor(color);
    ui_->shapeB->setOutlineColor(Qt::black);
    session_->setBackgroundColor(FromQColor(color));
    RenderCurve();
}

void TMainform::ShapePMouseUp() {
    const QColor color =
        dialogs_.AskColor(ToQColor(session_->penColor())).value_or(ToQColor(session_->penColor()));
    ui_->ShapeP->setFillColor(color);
    ui_->ShapeP->setOutlineColor(color);
    session_->setPenColor(FromQColor(color));
    RenderCurve();
}

DocumentLook TMainform::CurrentLook() const {
    return DocumentLook{session_->penColor(), session_->backgroundColor(),
                        session_->penWidthItem()};
}

void TMainform::ApplyLook(const DocumentLook& look) {
    session_->setPenColor(look.penColor);
    session_->setBackgroundColor(look.backgroundColor);
    ui_->ShapeP->setFillColor(ToQColor(look.penColor));
    ui_->ShapeP->setOutlineColor(ToQColor(look.penColor));
    ui_->shapeB->setFillColor(ToQColor(look.backgroundColor));
    ShowPenSwatch();
    // The caller draws once everything is in place.
    {
        const QSignalBlocker quiet(ui_->cboxPenWidth);
        ui_->cboxPenWidth->setCurrentIndex(look.penWidthItem);
    }
    session_->setPenWidthItem(look.penWidthItem);
}

void TMainform::SpeedButton17Click() {
    if (!metaImg) {
        return;
    }
    // The curve the picture was drawn from (every change of it renders).
    QGuiApplication::clipboard()->setMimeData(
        MakeClipboardPayload(metaImg->picture, metaImg->exactCurve(), CImg->size()));
    DisplayHint(tr("画像をクリップボードにコピーしました"));
}

} // namespace kelvoran
