// Display scaling at start-up: the editor's mark sizes, the controls and fonts, the glyphs.
#include "TMainform.h"

#include "Dialogs.h"
#include "Int32Math.h"
#include "Main.h"
#include "ScaleButtonGlyph.h"
#include "ScaleForm.h"
#include "ScaleValue.h"
#include "ui_Mainform.h"

#include <QLabel>

#include <cstdint>
#include <exception>

namespace kelvoran {

void TMainform::SetMarkSizes() {
    main_.MarkRadius = ScaleCtrl(6);
    // Twice the radius, wrapping like the rest of the editor's integer arithmetic.
    main_.HitRange = Mul32(main_.MarkRadius, 2);
    editorPenWidth_ = ScaleCtrl(3);
}

void TMainform::ScaleWindow() {
    // The window is hidden, so its size event would wait until it is shown: a change of the
    // client size is handled here, inside this step, also when the scaling stops half-way.
    try {
        ScaleForm(this, 1);
    } catch (...) {
        SizeChanged();
        throw;
    }
    // Labels that size themselves to their text do so again in their scaled font.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            label->adjustSize();
        }
    }
    SizeChanged();
}

void TMainform::ScaleCommandGlyphs() {
    ScaleButtonGlyph(ui_->SpeedButton17);
    ScaleButtonGlyph(ui_->SBload);
    ScaleButtonGlyph(ui_->SBSave);
}

void TMainform::RunReportingErrors(const std::function<void()>& step) {
    // A failed range or size check ends the step; it is reported and the program goes on.
    try {
        step();
    } catch (const std::exception& error) {
        dialogs_.Warn(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace kelvoran
