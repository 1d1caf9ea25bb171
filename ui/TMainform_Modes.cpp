// Switching between edit mode and view mode, the reset and closing.
#include "TMainform.h"

#include "GeneratorStep.h"

#include "Dialogs.h"
#include "ImageControl.h"
#include "Main.h"
#include "SessionModel.h"
#include "ViewTransform.h"

namespace kelvoran {

void TMainform::SpeedButton1Click(int depth) {
    session_->setDepth(depth);
    Img1->hide();
    CImg->show();
    MakeCurve();
    session_->setEditMode(false);
}

void TMainform::SBEditClick() {
    session_->setEditMode(true);
    if (editorAwaitsDrawing_) {
        // A resize left the editor undrawn: it is drawn in the default view of its size, which
        // ResetView below gives the curve as well, before it is shown.
        ResetViewState(view_, Img1->width(), Img1->height());
        DrawGenerator();
    }
    Img1->show();
    CImg->hide();
    // The editor keeps its last drawing, which was made with this same default view.
    ResetView();
}

void TMainform::SBInitClick() {
    const GeneratorSnapshot before = CurrentSnapshot();
    if (main_.Gen.GenNo == 1) {
        ResetAll();
    } else {
        dialogs_.Beep();
        if (!dialogs_.AskYesNo(tr("未記録データを消去します"))) {
            return;
        }
        ResetAll();
    }
    RecordGeneratorChange(tr("初期化"), before, true);
    // The fresh document has nothing to lose.
    session_->markSaved();
}

void TMainform::BBCloseClick() {
    close();
}

} // namespace kelvoran
