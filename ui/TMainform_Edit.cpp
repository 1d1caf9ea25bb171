// The generator editor: hovering, dragging, splitting, and the two popup menus.
#include "TMainform.h"

#include "GeneratorStep.h"

#include "CheckedMenuStyle.h"
#include "CursorTable.h"
#include "EditorCanvas.h"
#include "Expansion.h"
#include "GeneratorEditing.h"
#include "ImageControl.h"
#include "Initiator.h"
#include "Main.h"
#include "ui_Mainform.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>

namespace kelvoran {

namespace {

struct RuleItem {
    const char* name;
    const char* caption;
    int tag;
    const char* icon;
};

// The rule menu in its order: menu index 0..4.
constexpr RuleItem RuleItems[] = {
    {"N1", "正順左", 1, ":/icons/ImageList1_1.png"},
    {"N2", "正順右", 2, ":/icons/ImageList1_2.png"},
    {"N4", "逆順左", 3, ":/icons/ImageList1_3.png"},
    {"N5", "逆順右", 4, ":/icons/ImageList1_4.png"},
    {"N3", "線分", 0, ":/icons/ImageList1_0.png"},
};

} // namespace

void TMainform::CreateMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ImDeletePoint = PopupMenu1->addAction(tr("点の削除"));
    ImDeletePoint->setObjectName(QStringLiteral("ImDeletePoint"));
    connect(ImDeletePoint, &QAction::triggered, this, &TMainform::ImDeletePointClick);
    ImCoordinates = PopupMenu1->addAction(tr("座標の入力"));
    ImCoordinates->setObjectName(QStringLiteral("ImCoordinates"));
    connect(ImCoordinates, &QAction::triggered, this, &TMainform::ImCoordinatesClick);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The current rule gets a check mark beside its icon.
    auto* checkedStyle = new CheckedMenuStyle;
    checkedStyle->setParent(PopupMenu2);
    PopupMenu2->setStyle(checkedStyle);
    PopupMenu2Group = new QActionGroup(PopupMenu2);
    PopupMenu2Group->setExclusive(true);
    for (const RuleItem& item : RuleItems) {
        QAction* action = PopupMenu2->addAction(QIcon(QString::fromLatin1(item.icon)),
                                                QString::fromUtf8(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        action->setData(item.tag);
        action->setCheckable(true);
        PopupMenu2Group->addAction(action);
        connect(action, &QAction::triggered, this, [this, action] { N1Click(action); });
    }
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TMainform::PopupMenu2Popup);
}

void TMainform::SetEditorCursor(int slot) {
    Img1->setCursor(cursors_->Cursor(slot));
}

void TMainform::Img1MouseMove(ShiftState shift, int X, int Y) {
    Generator& g = main_.Gen;
    if (!NowMouseDown) {
        TPoint screen[MaxSegments + 1];
        EditorCanvas::GenToScreen(g, view_, screen);
        const HitResult hit = HitTest(X, Y, screen, g.GenNo, main_.HitRange);
        OnPointNo = hit.OnPointNo;
        OnLineNo = hit.OnLineNo;

        if (OnLineNo != -1) {
            SetEditorCursor(2);
        } else if (OnPointNo == -1) {
            SetEditorCursor(CursorTable::crArrow);
        } else if (OnPointNo == 0) {
            SetEditorCursor(13);
        } else if (OnPointNo == g.GenNo) {
            SetEditorCursor(14);
        } else {
            SetEditorCursor(2);
        }

        if (OnLineNo != -1) {
            DrawGenerator();
            editorCanvas_->MarkLine(g, view_, OnLineNo);
            NowMarkOn = true;
            Img1->update();
            Img1->setPopupMenu(PopupMenu2);
        } else if (OnPointNo != -1) {
            DrawGenerator();
            editorCanvas_->MarkPoint(g, view_, OnPointNo);
            NowMarkOn = true;
            Img1->update();
            const bool interior = OnPointNo >= 1 && OnPointNo <= g.GenNo - 1;
            Img1->setPopupMenu(interior ? PopupMenu1 : nullptr);
        } else {
            if (NowMarkOn) {
                DrawGenerator();
            }
            Img1->setPopupMenu(nullptr);
        }
        return;
    }

    // A drag: the point chosen when the drag began follows the mouse.
    if (OnPointNo == -1) {
        return;
    }
    // A move that would collapse the chord is refused; the point stays where it was.
    if (!DragPoint(g, OnPointNo, PointerWorld(shift, X, Y))) {
        return;
    }
    DrawGenerator();
    editorCanvas_->MarkPoint(g, view_, OnPointNo);
    NowMarkOn = true;
    Img1->update();
}

void TMainform::Img1MouseDown(MouseButton button, ShiftState shift, int X, int Y) {
    if (button != MouseButton::Left) {
        return; // the right button is left to the popup menus
    }
    NowMouseDown = true;
    BeginGesture(); // the split and the drag after it are one step
    if (OnLineNo != -1) {
        if (main_.Gen.GenNo >= MaxSegments) {
            // The split is refused and the press drags the segment's end point: say why.
            DisplayHint(tr("線分は%1本までです").arg(MaxSegments));
        }
        // Split the hovered segment under the mouse; the drag then moves the new point.
        InsertPoint(main_.Gen, OnLineNo, PointerWorld(shift, X, Y));
        DrawGenerator();
        OnPointNo = OnLineNo + 1;
        OnLineNo = -1;
    }
}

void TMainform::Img1MouseUp(MouseButton, ShiftState, int, int) {
    NowMouseDown = false;
    FinishGesture();
}

void TMainform::ImDeletePointClick() {
    // The menu is attached over interior points only, but it stays attached until the mouse
    // moves again: after one deletion the same index can name an end point, which must stay.
    if (OnPointNo < 1 || OnPointNo > main_.Gen.GenNo - 1) {
        return;
    }
    const GeneratorSnapshot before = CurrentSnapshot();
    DeletePoint(main_.Gen, OnPointNo);
    DrawGenerator();
    RecordGeneratorChange(tr("点の削除"), before);
}

void TMainform::N1Click(QAction* item) {
    // After a drag that began on a segment the rule menu is still attached although no
    // segment is hovered; there is no rule to set then.
    if (OnLineNo < 0 || OnLineNo >= main_.Gen.GenNo) {
        return;
    }
    const GeneratorSnapshot before = CurrentSnapshot();
    if (const auto rule = RuleForTag(item->data().toInt())) {
        main_.Gen.LineAttr[OnLineNo + 1] = *rule;
    }
    DrawGenerator();
    RecordGeneratorChange(tr("属性変更"), before);
}

void TMainform::PopupMenu2Popup() {
    if (OnLineNo < 0 || OnLineNo >= main_.Gen.GenNo) {
        return;
    }
    const int index = MenuIndexForRule(main_.Gen.LineAttr[OnLineNo + 1]);
    const auto actions = PopupMenu2->actions();
    if (index >= 0 && index < actions.size()) {
        actions[index]->setChecked(true);
        return;
    }
    // A rule only a document can carry (say side 3) matches no item: none is ticked, rather
    // than the one ticked for the last segment.
    PopupMenu2Group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* action : actions) {
        action->setChecked(false);
    }
    PopupMenu2Group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}

void TMainform::DrawGenerator() {
    Generator& g = main_.Gen;
    UpdateDepthButtons();
    NormalizeGenerator(g);
    if (!editorCanvas_) {
        // The labels' point size turns into pixels at the screen's resolution.
        editorCanvas_ = std::make_unique<EditorCanvas>(Img1->picture(), main_.MarkRadius,
                                                       editorPenWidth_, Img1->logicalDpiY());
    }
    editorCanvas_->SetLattice(snapLattice_);
    editorCanvas_->DrawGenerator(g, view_);
    editorCanvas_->DrawFigureSides(g, main_.Figure, view_);
    editorAwaitsDrawing_ = false;
    NowMarkOn = false;
    Img1->update();
    UpdateDimensionReadout();
}

void TMainform::UpdateDepthButtons() {
    for (int d = 1; d <= DepthButtonCount; ++d) {
        if (sbno[d] != nullptr) {
            sbno[d]->setEnabled(FigureDepthEnabled(main_.Gen, main_.Figure, d));
            if (depthActions_[d] != nullptr) {
                depthActions_[d]->setEnabled(sbno[d]->isEnabled());
            }
        }
    }
}

} // namespace kelvoran
