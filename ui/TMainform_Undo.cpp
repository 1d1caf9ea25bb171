// Undo and redo of every change of the generator.
#include "TMainform.h"

#include "GeneratorStep.h"
#include "ImageControl.h"
#include "Main.h"
#include "ui_Mainform.h"

#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>
#include <QUndoStack>

namespace kelvoran {

namespace {

// Steps kept; the oldest go first beyond this.
constexpr int UndoLimit = 1000;

} // namespace

void TMainform::SetUpUndo() {
    undoStack_ = new QUndoStack(this);
    undoStack_->setUndoLimit(UndoLimit);
    // Window-wide keys: they work in both modes, whichever control was used last.
    auto addShortcut = [this](const QKeySequence& keys, void (TMainform::*handler)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, handler);
    };
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &TMainform::EditUndo);
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TMainform::EditRedo);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &TMainform::EditRedo);
}

void TMainform::BeginGesture() {
    gestureBefore_ = main_.Gen;
}

GeneratorSnapshot TMainform::CurrentSnapshot() const {
    return GeneratorSnapshot{main_.Gen, main_.Figure};
}

void TMainform::FinishGesture() {
    if (!gestureBefore_) {
        return;
    }
    const GeneratorSnapshot before{*gestureBefore_, main_.Figure};
    gestureBefore_.reset();
    RecordGeneratorChange(QStringLiteral("点の移動"), before);
}

void TMainform::RecordGeneratorChange(const QString& text, const GeneratorSnapshot& before) {
    // A gesture that changed nothing (a drag back to where it began) is no step.
    if (undoStack_ == nullptr ||
        (SameGenerator(before.generator, main_.Gen) && before.figure == main_.Figure)) {
        return;
    }
    undoStack_->push(
        new GeneratorStep(text, before, CurrentSnapshot(),
                          [this](const GeneratorSnapshot& s) { ApplyGeneratorSnapshot(s); }));
}

void TMainform::ApplyGeneratorSnapshot(const GeneratorSnapshot& snapshot) {
    // Only the generator and the document's figure settings change: colours, pen width, zoom
    // and depth stay.
    main_.Gen = snapshot.generator;
    if (!(snapshot.figure == main_.Figure)) {
        ApplyFigureSettings(snapshot.figure);
    }
    // What was under the mouse may be gone; the next move finds it again.
    OnPointNo = -1;
    OnLineNo = -1;
    Img1->setPopupMenu(nullptr);
    DrawGenerator();
    if (NowEdit) {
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
    undoStack_->undo();
}

void TMainform::EditRedo() {
    if (NowMouseDown) {
        return;
    }
    undoStack_->redo();
}

} // namespace kelvoran
