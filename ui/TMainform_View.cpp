// The curve view: building and rendering the curve, zooming, and the drawing-style controls.
#include "TMainform.h"

#include "BuildCurve.h"
#include "BuildFigure.h"
#include "ClipboardPayload.h"
#include "Colors.h"
#include "CursorTable.h"
#include "CurvePicture.h"
#include "Dialogs.h"
#include "DocumentLook.h"
#include "ExactCurve.h"
#include "Expansion.h"
#include "ImageControl.h"
#include "Initiator.h"
#include "Main.h"
#include "ui_Mainform.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalBlocker>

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
    BuildPreviousDepth();
    RenderCurve();
}

void TMainform::RenderCurve() {
    // The pen width list gives up the keyboard focus, so that the arrow keys don't keep
    // changing the width unnoticed.
    if (focusWidget() == ui_->cboxPenWidth) {
        ui_->cboxPenWidth->clearFocus();
    }
    const PictureStyle style = CurrentPictureStyle();
    if (DetailMode()) {
        metaImg = BuildDetail(style);
    } else {
        HideDetailNote();
        metaImg =
            std::make_unique<CurvePicture>(CurvePicture::Build(*main_.CurveLine, view_, style));
    }
    metaImg->paintOnto(CImg->picture());
    LayPreviousDepthUnder(style);
    CImg->update();
}

PictureStyle TMainform::CurrentPictureStyle() const {
    PictureStyle style;
    style.bgColor = bgColor;
    style.PenColor = PenColor;
    style.penWidthItem = ui_->cboxPenWidth->currentIndex();
    style.fit = ui_->cboxWide->isChecked();
    StyleFigure(style);
    return style;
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

DocumentLook TMainform::CurrentLook() const {
    return DocumentLook{PenColor, bgColor, ui_->cboxPenWidth->currentIndex()};
}

void TMainform::ApplyLook(const DocumentLook& look) {
    PenColor = look.penColor;
    bgColor = look.backgroundColor;
    ui_->ShapeP->setFillColor(ToQColor(PenColor));
    ui_->ShapeP->setOutlineColor(ToQColor(PenColor));
    ui_->shapeB->setFillColor(ToQColor(bgColor));
    ShowPenSwatch();
    // The caller draws once everything is in place.
    const QSignalBlocker quiet(ui_->cboxPenWidth);
    ui_->cboxPenWidth->setCurrentIndex(look.penWidthItem);
}

void TMainform::SpeedButton17Click() {
    if (!metaImg) {
        return;
    }
    // The curve the picture was drawn from: the view's detail curve, or the buffer (every
    // change of either renders).
    const ExactCurve curve =
        DetailMode() && !detailCurve_.offsets.empty()
            ? ExactCurve::BuildDetail(detailCurve_, detailView_, view_, CurrentPictureStyle())
            : ExactCurve::Build(*main_.CurveLine, view_, CurrentPictureStyle());
    QGuiApplication::clipboard()->setMimeData(MakeClipboardPayload(*metaImg, curve, CImg->size()));
}

} // namespace kelvoran
