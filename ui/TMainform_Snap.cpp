// Snapping a dragged point to a lattice while Shift is held, the control that chooses the
// lattice, and typed coordinates.
#include "TMainform.h"

#include "FormFonts.h"

#include "GeneratorStep.h"

#include "ColumnBand.h"
#include "Dialogs.h"
#include "EditorCanvas.h"
#include "GeneratorEditing.h"
#include "ImageControl.h"
#include "Main.h"
#include "ui_Mainform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

namespace kelvoran {

namespace {

QString SnapHint() {
    return TMainform::tr("Shiftを押しながらドラッグすると，点が格子点に移ります");
}

// The control's items: the default (the grid of eighths the editor draws), then square and
// triangular lattices of spacing 1/n.
struct SnapItem {
    QString caption;
    SnapLattice lattice;
};

QList<SnapItem> SnapItems() {
    QList<SnapItem> items;
    items.append({TMainform::tr("既定 (1/8)"), SnapLattice{}});
    for (int n = SnapLattice::MinDivisions; n <= SnapLattice::MaxDivisions; ++n) {
        items.append(
            {TMainform::tr("正方格子 1/%1").arg(n), SnapLattice{SnapLattice::Kind::Square, n}});
    }
    for (int n = SnapLattice::MinDivisions; n <= SnapLattice::MaxDivisions; ++n) {
        items.append(
            {TMainform::tr("三角格子 1/%1").arg(n), SnapLattice{SnapLattice::Kind::Triangular, n}});
    }
    return items;
}

} // namespace

void TMainform::SetUpSnapControl() {
    // The first row of the band below the credits; start-up scales it with the rest.
    const QFont font = ColumnControlFont();
    cboxSnap = new QComboBox(ui_->Panel4);
    cboxSnap->setObjectName(QStringLiteral("cboxSnap"));
    cboxSnap->setFont(font);
    cboxSnap->setProperty("pixelHeight", 13);
    for (const SnapItem& item : SnapItems()) {
        cboxSnap->addItem(item.caption);
    }
    cboxSnap->setMaxVisibleItems(cboxSnap->count());
    cboxSnap->setToolTip(SnapHint());
    cboxSnap->setStatusTip(SnapHint());
    lblSnap = band_->addLabelled(QStringLiteral("lblSnap"), tr("Shift+ドラッグの格子"), cboxSnap);
    lblSnap->setFont(font);
    lblSnap->setProperty("pixelHeight", 13);
    lblSnap->setStatusTip(SnapHint());
    connect(cboxSnap, &QComboBox::currentIndexChanged, this, &TMainform::cboxSnapChange);
}

void TMainform::cboxSnapChange(int index) {
    const QList<SnapItem> items = SnapItems();
    if (index < 0 || index >= items.size()) {
        return;
    }
    snapLattice_ = items[index].lattice;
    if (editorCanvas_) {
        DrawGenerator();
    }
}

TPointE TMainform::PointerWorld(ShiftState shift, int X, int Y) const {
    const TPointE world = ScreenToWorld(view_, TPoint{X, Y});
    if ((shift & ssShift) == 0) {
        return world;
    }
    return NearestLatticeNode(snapLattice_, world);
}

void TMainform::Img1DoubleClick(MouseButton button, ShiftState, int X, int Y) {
    if (button != MouseButton::Left) {
        return;
    }
    // A double click's own press may have begun a drag (it moved nothing): it ends here.
    NowMouseDown = false;
    FinishGesture();
    TPoint screen[MaxSegments + 1];
    EditorCanvas::GenToScreen(main_.Gen, view_, screen);
    const HitResult hit = HitTest(X, Y, screen, main_.Gen.GenNo, main_.HitRange);
    if (hit.OnPointNo != -1) {
        EnterCoordinates(hit.OnPointNo);
    }
}

void TMainform::ImCoordinatesClick() {
    // The point menu stays attached until the mouse moves again; a deletion just made may have
    // left the index on an end point or past the last one.
    if (OnPointNo < 0 || OnPointNo > main_.Gen.GenNo) {
        return;
    }
    EnterCoordinates(OnPointNo);
}

void TMainform::EnterCoordinates(int pointNo) {
    const auto typed = dialogs_.AskCoordinates(pointNo, main_.Gen.GenPoints[pointNo]);
    if (!typed) {
        return;
    }
    const GeneratorSnapshot before = CurrentSnapshot();
    // As a drag to there would: the first point carries the generator, the last turns and
    // scales it, and a chord of no length is refused.
    if (!DragPoint(main_.Gen, pointNo, *typed)) {
        DisplayHint(tr("始点と終点が重なるため，その座標にはできません"));
        return;
    }
    DrawGenerator();
    RecordGeneratorChange(tr("座標の入力"), before);
}

} // namespace kelvoran
