// The curve view: building and rendering the curve, zooming, and the drawing-style controls.
#include "TMainform.h"

#include "BuildCurve.h"
#include "BuildFigure.h"
#include "ClipboardPayload.h"
#include "Colors.h"
#include "CursorTable.h"
#include "CurvePicture.h"
#include "Dialogs.h"
#include "Expansion.h"
#include "ImageControl.h"
#include "Initiator.h"
#include "Main.h"
#include "ShownPicture.h"
#include "ui_Mainform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kelvoran {

void TMainform::CImgMouseMove(ShiftState, int, int) {
    CImg->setCursor(cursors_->Cursor(4));
}

void TMainform::CImgMouseDown(MouseButton, ShiftState, int, int) {
    if (ui_->cboxWide->isChecked()) {
        // A fitted picture has no view to zoom; the press is not accepted.
        dialogs_.Beep();
        dialogs_.Warn(
            QStringLiteral("［自動ｻｲｽﾞ調整］がチェックされているときはズームできません."));
        return;
    }
    NowMouseDown = true;
}

void TMainform::CImgMouseUp(MouseButton button, ShiftState shift, int X, int Y) {
    if (!NowMouseDown) {
        return;
    }
    NowMouseDown = false;
    ZoomAtRelease(view_, TPoint{X, Y}, button, shift, Img1->width(), Img1->height());
    RenderCurve();
}

void TMainform::MakeCurve() {
    if (!builtCurve_.holds(main_.Gen, main_.Figure, NowDepth)) {
        builtCurve_.forget();
        BuildFigure(main_.Gen, main_.Figure, NowDepth, *main_.CurveLine);
        builtCurve_.record(main_.Gen, main_.Figure, NowDepth);
    }
    RenderCurve();
}

void TMainform::RenderCurve() {
    // The pen width list gives up the keyboard focus, so that the arrow keys don't keep
    // changing the width unnoticed.
    if (focusWidget() == ui_->cboxPenWidth) {
        ui_->cboxPenWidth->clearFocus();
    }
    metaImg = std::make_unique<ShownPicture>(BuildShownPicture(CurrentPictureRequest()));
    ShowDetailNotes(*metaImg);
    metaImg->paintOnto(CImg->picture());
    CImg->update();
    RefineDetailPicture();
}

PictureRequest TMainform::CurrentPictureRequest() {
    PictureRequest request;
    request.generator = main_.Gen;
    request.figure = main_.Figure;
    request.look = PictureLook{bgColor, PenColor, ui_->cboxPenWidth->currentIndex()};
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
    const QColor color = dialogs_.AskColor(ToQColor(bgColor)).value_or(ToQColor(bgColor));
    ui_->shapeB->setFillColor(color);
    ui_->shapeB->setOutlineColor(Qt::black);
    bgColor = FromQColor(color);
    RenderCurve();
}

void TMainform::ShapePMouseUp() {
    const QColor color = dialogs_.AskColor(ToQColor(PenColor)).value_or(ToQColor(PenColor));
    ui_->ShapeP->setFillColor(color);
    ui_->ShapeP->setOutlineColor(color);
    PenColor = FromQColor(color);
    RenderCurve();
}

void TMainform::SpeedButton17Click() {
    if (!metaImg) {
        return;
    }
    // The curve the picture was drawn from (every change of it renders).
    QGuiApplication::clipboard()->setMimeData(
        MakeClipboardPayload(metaImg->picture, metaImg->exactCurve(), CImg->size()));
}

} // namespace kelvoran
