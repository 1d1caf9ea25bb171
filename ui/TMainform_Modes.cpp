// Switching between edit mode and view mode, the reset and closing.
#include "TMainform.h"

#include "Dialogs.h"
#include "ImageControl.h"
#include "Main.h"

namespace kelvoran {

void TMainform::SpeedButton1Click(int depth) {
    NowDepth = depth;
    Img1->hide();
    CImg->show();
    MakeCurve();
    NowEdit = false;
}

void TMainform::SBEditClick() {
    NowEdit = true;
    Img1->show();
    CImg->hide();
    // The editor keeps its last drawing, which was made with this same default view.
    ResetView();
}

void TMainform::SBInitClick() {
    if (main_.Gen.GenNo == 1) {
        ResetAll();
        return;
    }
    dialogs_.Beep();
    if (dialogs_.AskYesNo(QStringLiteral("未記録データを消去します"))) {
        ResetAll();
    }
}

void TMainform::BBCloseClick() {
    close();
}

} // namespace kelvoran
