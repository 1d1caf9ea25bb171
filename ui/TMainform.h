#pragma once

#include "Generator.h"
#include "ViewTransform.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QCursor;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QToolButton;

namespace Ui {
class Mainform;
}

namespace kelvoran {

class CurvePicture;
struct PictureStyle;
class CursorTable;
class Dialogs;
class EditorCanvas;
class ImageControl;
class Main;

// The main window: the image area with the generator editor (edit mode) or the curve
// (view mode), the column of depth, style, file and command controls, and the status bar.
// Its handlers are spread over files by concern: lifecycle here, editing, viewing, files
// and mode switches in TMainform_*.cpp.
class TMainform : public QWidget {
    Q_OBJECT

public:
    static constexpr int DepthButtonCount = 16;

    TMainform(Main& main, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainform() override;

    // What the window shows and holds, for the program's tests and tools.
    const Generator& generator() const;
    const ViewState& view() const { return view_; }
    int nowDepth() const { return NowDepth; }
    bool nowEdit() const { return NowEdit; }
    bool nowMouseDown() const { return NowMouseDown; }
    bool nowMarkOn() const { return NowMarkOn; }
    int onPointNo() const { return OnPointNo; }
    int onLineNo() const { return OnLineNo; }
    const QString& fileName() const { return filename; }
    std::uint32_t backgroundColor() const { return bgColor; }
    std::uint32_t penColor() const { return PenColor; }
    ImageControl* editorImage() const { return Img1; }
    ImageControl* curveImage() const { return CImg; }
    QMenu* pointMenu() const { return PopupMenu1; }
    QMenu* ruleMenu() const { return PopupMenu2; }
    QToolButton* depthButton(int n) const { return sbno[n]; }
    const CurvePicture* picture() const { return metaImg.get(); }
    QString statusText() const;

    // Opens a document: the one way a document enters the program.
    void LoadFile(const QString& path);

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Lifecycle (TMainform.cpp).
    void FormCreate();
    void InitData();
    void ResetAll();
    void FormResize();
    bool FormCloseQuery();
    void DisplayHint(const QString& hint);
    void AlignControls();
    void SizeChanged();
    void CreateImages();
    void Retire(ImageControl* image);
    using PressHandler = void (TMainform::*)(MouseButton, ShiftState, int, int);
    using MoveHandler = void (TMainform::*)(ShiftState, int, int);
    // A new image of the image area's size, bound to the handlers, with its hint.
    ImageControl* NewImage(const QString& name, const QString& hint, bool visible,
                           PressHandler down, MoveHandler move, PressHandler up);
    void SetLabelTexts();
    void LoadCursors();
    void SetUpDepthButtons();
    void SetUpGlyphs();
    void FitHeightToWorkArea();
    void FitWidthToImageHeight();
    void CenterOnScreen();
    void ResetView();

    // Display scaling at start-up (TMainform_Scaling.cpp).
    void SetMarkSizes();
    void ScaleWindow();
    void ScaleCommandGlyphs();
    void RunReportingErrors(const std::function<void()>& step);

    // Documents from outside: the command line and drops (TMainform_Outside.cpp).
    void OpenCommandLineDocument();
    void WMDropFiles(const QStringList& paths);

    // Editing (TMainform_Edit.cpp).
    void CreateMenus();
    void Img1MouseDown(MouseButton button, ShiftState shift, int X, int Y);
    void Img1MouseMove(ShiftState shift, int X, int Y);
    void Img1MouseUp(MouseButton button, ShiftState shift, int X, int Y);
    void ImDeletePointClick();
    void N1Click(QAction* item);
    void PopupMenu2Popup();
    void DrawGenerator();
    void UpdateDepthButtons();
    void SetEditorCursor(int slot);

    // Viewing (TMainform_View.cpp).
    void CImgMouseDown(MouseButton button, ShiftState shift, int X, int Y);
    void CImgMouseMove(ShiftState shift, int X, int Y);
    void CImgMouseUp(MouseButton button, ShiftState shift, int X, int Y);
    void MakeCurve();
    void RenderCurve();
    void cboxPenWidthChange();
    void shapeBMouseUp();
    void ShapePMouseUp();
    void SpeedButton17Click();
    void cboxWideClick();

    // Detail mode: the curve expanded for the view (TMainform_Detail.cpp).
    void CreateDetailControls();
    void cboxDetailClick();
    bool DetailMode() const;
    std::unique_ptr<CurvePicture> BuildDetail(const PictureStyle& style);
    void HideDetailNote();
    QCheckBox* cboxDetail = nullptr;
    QLabel* detailNote = nullptr;

    // Files (TMainform_File.cpp).
    void SBSaveClick();
    void SBloadClick();
    void SetDocumentCaption(const QString& path);

    // Modes (TMainform_Modes.cpp).
    void SpeedButton1Click(int depth);
    void SBEditClick();
    void SBInitClick();
    void BBCloseClick();

    Main& main_;
    Dialogs& dialogs_;
    std::unique_ptr<Ui::Mainform> ui;
    std::unique_ptr<CursorTable> cursors_;

    // The two images, replaced by new ones on every change of size.
    ImageControl* CImg = nullptr;
    ImageControl* Img1 = nullptr;
    // Draws on Img1's picture and keeps its pen and brush from one call to the next; made
    // anew with every new Img1.
    std::unique_ptr<EditorCanvas> editorCanvas_;
    int editorPenWidth_ = 3; // the editor's pen width in pixels, scaled at start-up

    std::array<QToolButton*, DepthButtonCount + 1> sbno{}; // sbno[n] is the button of depth n
    QButtonGroup* group3 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* ImDeletePoint = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QActionGroup* PopupMenu2Group = nullptr;

    ViewState view_;
    std::unique_ptr<CurvePicture> metaImg;
    std::uint32_t bgColor = 0;
    std::uint32_t PenColor = 0;
    QString filename;

    bool NowEdit = false;
    bool NowMouseDown = false;
    bool NowMarkOn = false;
    int NowDepth = 0;
    int OnPointNo = -1;
    int OnLineNo = -1;

    QSize handledSize_; // the size the last size change was handled for
    bool positioned_ = false;
};

} // namespace kelvoran
