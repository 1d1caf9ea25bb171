/*
 * Holds the session state and decides when the document counts as modified. Two sources feed that:
 * the undo stack's clean flag and a flag that look or figure changes set. announceModified
 * combines them and emits modifiedChanged only when the combined value flips. Setters compare
 * before storing, so setting a value that is already held emits nothing. The generator and figure
 * live in the shared Main, not here.
 */
#include "SessionModel.h"

#include "Main.h"

#include <QFile>
#include <QUndoStack>

namespace kelvoran {

namespace {

// Steps kept; the oldest go first beyond this.
constexpr int UndoLimit = 1000;

} // namespace

SessionModel::SessionModel(Main& main, QObject* parent)
    : QObject(parent), main_(main), undoStack_(new QUndoStack(this)) {
    undoStack_->setUndoLimit(UndoLimit);
    // Undoing or redoing back to the saved step makes the stack clean again, but the document
    // stays modified if the look changed since the save.
    connect(undoStack_, &QUndoStack::cleanChanged, this, &SessionModel::announceModified);
}

const Generator& SessionModel::generator() const {
    return main_.Gen;
}

const FigureSettings& SessionModel::figure() const {
    return main_.Figure;
}

void SessionModel::setFigure(const FigureSettings& figure) {
    if (figure == main_.Figure) {
        return;
    }
    main_.Figure = figure;
    emit figureChanged();
    // The figure travels with the document: a change of it is a change to be saved.
    lookTouched();
}

void SessionModel::announceGeneratorChanged() {
    emit generatorChanged();
}

void SessionModel::setBackgroundColor(std::uint32_t color) {
    if (color != backgroundColor_) {
        backgroundColor_ = color;
        lookTouched();
    }
}

void SessionModel::setPenColor(std::uint32_t color) {
    if (color != penColor_) {
        penColor_ = color;
        lookTouched();
    }
}

void SessionModel::setPenWidthItem(int item) {
    if (item != penWidthItem_) {
        penWidthItem_ = item;
        lookTouched();
    }
}

// Gives the end colour only while the figure has a gradient; the stored colour is kept when the
// gradient is off.
std::optional<std::uint32_t> SessionModel::penEndColor() const {
    return main_.Figure.gradient ? std::optional<std::uint32_t>(main_.Figure.penEndColor)
                                 : std::nullopt;
}

void SessionModel::setPenEndColor(std::optional<std::uint32_t> color) {
    FigureSettings figure = main_.Figure;
    // Passing nothing turns the gradient off but leaves the previous end colour in the figure;
    // setFigure then does nothing if the result equals the current figure.
    figure.gradient = color.has_value();
    if (color) {
        figure.penEndColor = *color;
    }
    setFigure(figure);
}

void SessionModel::setDepth(int depth) {
    if (depth != depth_) {
        depth_ = depth;
        emit depthChanged(depth);
    }
}

void SessionModel::setEditMode(bool edit) {
    if (edit != editMode_) {
        editMode_ = edit;
        emit editModeChanged(edit);
    }
}

void SessionModel::setFitToImage(bool fit) {
    if (fit != fitToImage_) {
        fitToImage_ = fit;
        emit fitToImageChanged(fit);
    }
}

void SessionModel::setDetailMode(bool detail) {
    if (detail != detailMode_) {
        detailMode_ = detail;
        emit detailModeChanged(detail);
    }
}

void SessionModel::setPreviousDepthShown(bool shown) {
    if (shown != previousDepthShown_) {
        previousDepthShown_ = shown;
        emit previousDepthShownChanged(shown);
    }
}

void SessionModel::announceViewChanged() {
    emit viewChanged();
}

long double SessionModel::magnification() const {
    // Reports 1 until a reset view has set a positive scale; for example, scale 6 over a reset
    // scale of 3 gives 2.
    return resetScale_ > 0 ? view_.Scale / resetScale_ : 1.0L;
}

void SessionModel::setFilePath(const std::string& path) {
    if (path != filePath_) {
        filePath_ = path;
        emit filePathChanged();
    }
}

QString SessionModel::shownFilePath() const {
    return QFile::decodeName(QByteArray::fromStdString(filePath_));
}

bool SessionModel::modified() const {
    return !undoStack_->isClean() || lookChangedSinceSave_;
}

void SessionModel::markSaved() {
    // Both sources are cleared before the check, so a session that was modified emits
    // modifiedChanged(false) once.
    lookChangedSinceSave_ = false;
    undoStack_->setClean();
    announceModified();
}

void SessionModel::lookTouched() {
    lookChangedSinceSave_ = true;
    emit lookChanged();
    announceModified();
}

void SessionModel::announceModified() {
    const bool now = modified();
    // lastModified_ starts false, so the first announcement emits only if the session is already
    // modified.
    if (now != lastModified_) {
        lastModified_ = now;
        emit modifiedChanged(now);
    }
}

} // namespace kelvoran
