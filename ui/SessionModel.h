#pragma once

#include "FigureSettings.h"
#include "Generator.h"
#include "ViewTransform.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QUndoStack;

namespace kelvoran {

class Main;

// What one session of the window holds, apart from the widgets that show it: the generator and
// its figure (kept in the program-wide Main), the look of the curve, the depth, mode and view,
// the undo stack, and the document's name and whether it has changed since it was opened or
// saved. Widgets and actions write here and follow the change signals; none reads another
// widget's state. Tests read the session instead of the widgets.
class SessionModel : public QObject {
    Q_OBJECT

public:
    SessionModel(Main& main, QObject* parent = nullptr);

    // The generator and the figure it is laid out as. Editing happens in place on the
    // program-wide generator; whoever changed it announces it.
    const Generator& generator() const;
    const FigureSettings& figure() const;
    void setFigure(const FigureSettings& figure);
    void announceGeneratorChanged();

    // The look: background and line colour, the pen width list's item, and the colour the
    // line ends in (nothing while the line has one colour; that part travels with the figure).
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t color);
    std::uint32_t penColor() const { return penColor_; }
    void setPenColor(std::uint32_t color);
    int penWidthItem() const { return penWidthItem_; }
    void setPenWidthItem(int item);
    std::optional<std::uint32_t> penEndColor() const;
    void setPenEndColor(std::optional<std::uint32_t> color);

    // What is shown: the depth, edit or view mode, the picture fitted to the image, the curve
    // expanded for the view, the previous depth drawn faintly.
    int depth() const { return depth_; }
    void setDepth(int depth);
    bool editMode() const { return editMode_; }
    void setEditMode(bool edit);
    bool fitToImage() const { return fitToImage_; }
    void setFitToImage(bool fit);
    bool detailMode() const { return detailMode_; }
    void setDetailMode(bool detail);
    bool previousDepthShown() const { return previousDepthShown_; }
    void setPreviousDepthShown(bool shown);

    // The view shared by the editor and the curve; changed in place, then announced.
    ViewState& view() { return view_; }
    const ViewState& view() const { return view_; }
    void announceViewChanged();
    // The scale against the scale of the reset view of the same image (1 there).
    long double magnification() const;
    void setResetScale(long double scale) { resetScale_ = scale; }

    QUndoStack* undoStack() const { return undoStack_; }

    // The document's path as the file system's bytes (a name need not be valid UTF-8, and is
    // saved under the same bytes it was opened by); empty for a document never saved.
    const std::string& filePath() const { return filePath_; }
    void setFilePath(const std::string& path);
    // The path for display: undecodable bytes shown as replacement characters.
    QString shownFilePath() const;

    // Changed since the document was opened, saved or reset: an undo step away from the saved
    // one, or a change of the look.
    bool modified() const;
    void markSaved();

signals:
    void generatorChanged();
    void figureChanged();
    void lookChanged();
    void depthChanged(int depth);
    void editModeChanged(bool edit);
    void fitToImageChanged(bool fit);
    void detailModeChanged(bool detail);
    void previousDepthShownChanged(bool shown);
    void viewChanged();
    void filePathChanged();
    void modifiedChanged(bool modified);

private:
    void lookTouched();
    void announceModified();

    Main& main_;
    std::uint32_t backgroundColor_ = 0;
    std::uint32_t penColor_ = 0;
    int penWidthItem_ = 2;
    int depth_ = 0;
    bool editMode_ = true;
    bool fitToImage_ = false;
    bool detailMode_ = false;
    bool previousDepthShown_ = false;
    ViewState view_;
    long double resetScale_ = 0;
    QUndoStack* undoStack_ = nullptr;
    std::string filePath_;
    bool lookChangedSinceSave_ = false;
    bool lastModified_ = false;
};

} // namespace kelvoran
