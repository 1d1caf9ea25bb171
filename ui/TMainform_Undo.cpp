// Undo and redo of every change of the generator.
#include "TMainform.h"

#include "GeneratorStep.h"
#include "ImageControl.h"
#include "Main.h"
#include "SessionModel.h"
#include "ui_Mainform.h"

#include <QToolButton>
#include <QUndoStack>

namespace kelvoran {

void TMainform::BeginGesture() {
    gestureBefore_ = main_.Gen;
}

GeneratorSnapshot TMainform::CurrentSnapshot() const {
    return GeneratorSnapshot{main_.Gen, main_.Figure, session_->filePath()};
}

void TMainform::FinishGesture() {
    if (!gestureBefore_) {
        return;
    }
    const GeneratorSnapshot before{*gestureBefore_, main_.Figure, std::nullopt};
    gestureBefore_.reset();
    RecordGeneratorChange(tr("点の移動"), before);
}

void TMainform::RecordGeneratorChange(const QString& text, const GeneratorSnapshot& beforeStep,
                                      bool changesDocument) {
    GeneratorSnapshot before = beforeStep;
    GeneratorSnapshot after = CurrentSnapshot();
    // Only the steps that change which document this is (an open, a reset) bring a name back;
    // an edit leaves the name as it is then, saved under another one or not.
    if (!changesDocument) {
        before.filePath.reset();
        after.filePath.reset();
    }
    // A gesture that changed nothing (a drag back to where it began) is no step.
    if (SameGenerator(before.generator, after.generator) && before.figure == after.figure &&
        before.filePath == after.filePath) {
        return;
    }
    session_->undoStack()->push(new GeneratorStep(
        text, before, after, [this](const GeneratorSnapshot& s) { ApplyGeneratorSnapshot(s); }));
    session_->announceGeneratorChanged();
}

void TMainform::ApplyGeneratorSnapshot(const GeneratorSnapshot& snapshot) {
    // Only the generator, the document's figure settings and, for an open or a reset, the
    // document's name change: colours, pen width, zoom and depth stay.
    main_.Gen = snapshot.generator;
    if (!(snapshot.figure == main_.Figure)) {
        ApplyFigureSettings(snapshot.figure);
    }
    if (snapshot.filePath) {
        session_->setFilePath(*snapshot.filePath);
    }
    session_->announceGeneratorChanged();
    // What was under the mouse may be gone; the next move finds it again.
    OnPointNo = -1;
    OnLineNo = -1;
    Img1->setPopupMenu(nullptr);
    DrawGenerator();
    if (session_->editMode()) {
        return;
    }
    if (NowDepth >= 1 && NowDepth <= DepthButtonCount && sbno[NowDepth] != nullptr &&
        sbno[NowDepth]->isEnabled()) {
        MakeCurve();
        return;
    }
    // The curve no longer fits at this depth: back to the editor, as the edit button does.
    ui_->SBEdit->setChecked(true);
    SBEditClick();
}

void TMainform::EditUndo() {
    // Not in the middle of a drag: the press's step isn't recorded yet.
    if (NowMouseDown) {
        return;
    }
    session_->undoStack()->undo();
}

void TMainform::EditRedo() {
    if (NowMouseDown) {
        return;
    }
    session_->undoStack()->redo();
}

} // namespace kelvoran
