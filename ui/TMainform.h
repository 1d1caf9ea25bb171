#pragma once

#include "BuiltCurve.h"
#include "CurvePicture.h"
#include "DepthGrowth.h"
#include "FigureCurves.h"
#include "Generator.h"
#include "ImageControl.h"
#include "PictureRefiner.h"
#include "Polyline.h"
#include "ShownPicture.h"
#include "SnapLattice.h"
#include "ViewTransform.h"

#include <QEvent>
#include <QImage>
#include <QMargins>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QActionGroup;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QTimer;
class QUndoStack;
class QCursor;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QToolButton;
class QMenuBar;
class QWheelEvent;
class QKeyEvent;

namespace Ui {
class Mainform;
}

namespace kelvoran {

class ColorSwatch;
class CurvePicture;
class GrowthPacer;
struct GeneratorSnapshot;
class CursorTable;
class Dialogs;
class EditorCanvas;
class Main;
class SessionModel;
class ColumnBand;
class AppSettings;
class ExportRunner;
struct ExportPlan;
struct ExportSession;
class HelpWindow;
struct FigureSettings;
struct DocumentLook;
struct PictureStyle;

// The main window: the image area with the generator editor (edit mode) or the curve
// (view mode), the column of depth, style, file and command controls, and the status bar.
// Its handlers are spread over files by concern: lifecycle here, editing, viewing, files
// and mode switches in TMainform_*.cpp.
class TMainform : public QWidget {
    Q_OBJECT

public:
    static constexpr int DepthButtonCount = 16;

    // How the window starts: classic is the window exactly as first designed, its menu bar
    // hidden whatever was remembered (and nothing remembered changed by that).
    struct StartOptions {
        bool classic = false;
    };

    TMainform(Main& main, Dialogs& dialogs, StartOptions options, QWidget* parent = nullptr);
    TMainform(Main& main, Dialogs& dialogs, QWidget* parent = nullptr);
    ~TMainform() override;

    // The session the window shows: the state tests and tools read.
    SessionModel& session() const { return *session_; }
    // Every command of the window, by its object name (nullptr for an unknown name).
    QAction* action(const QString& name) const;
    QMenuBar* menuBar() const { return menuBar_; }
    ColumnBand* columnBand() const { return band_; }

    // What the window shows and holds, for the program's tests and tools.
    const Generator& generator() const;
    const ViewState& view() const { return view_; }
    int nowDepth() const { return NowDepth; }
    bool nowEdit() const;
    bool nowMouseDown() const { return NowMouseDown; }
    bool nowMarkOn() const { return NowMarkOn; }
    int onPointNo() const { return OnPointNo; }
    int onLineNo() const { return OnLineNo; }
    QString fileName() const;
    std::uint32_t backgroundColor() const;
    std::uint32_t penColor() const;
    // The colour along the curve: the end colour, or nothing when the line has one colour.
    std::optional<std::uint32_t> penEndColor() const;
    ImageControl* editorImage() const { return Img1; }
    ImageControl* curveImage() const { return CImg; }
    QMenu* pointMenu() const { return PopupMenu1; }
    QMenu* ruleMenu() const { return PopupMenu2; }
    QToolButton* depthButton(int n) const { return sbno[n]; }
    const CurvePicture* picture() const { return metaImg ? &metaImg->picture : nullptr; }
    QString statusText() const;

    // Opens a document: the one way a document enters the program.
    void LoadFile(const QString& path);
    // The same for a path in the file system's own bytes, which need not be valid UTF-8 (a
    // name from the command line); they reach the file system unchanged.
    void LoadLocalFile(const std::string& path);

    // Undo and redo, snapping, typed coordinates and the dimension readout.
    QUndoStack* undoStack() const;
    const SnapLattice& snapLattice() const { return snapLattice_; }
    QComboBox* snapControl() const { return cboxSnap; }
    QLabel* dimensionReadout() const { return lblDimension; }
    QAction* showDimensionAction() const { return showDimensionAction_; }
    // Whole figures and successive depths: the controls, for tests.
    QComboBox* initiatorList() const { return cboxInitiator; }
    QCheckBox* inwardBox() const { return cboxInward; }
    QComboBox* fillList() const { return cboxFill; }
    ColorSwatch* fillSwatch() const { return shapeFill; }
    QToolButton* depthPlayButton() const { return SBPlay; }
    QCheckBox* previousDepthBox() const { return cboxPrevDepth; }
    QTimer* depthPlayer() const { return depthPlayer_; }
    // Paces the smooth growth; tests give it their own clock and beat its timer.
    GrowthPacer* growthPacer() const { return growthPacer_; }
    QSlider* roundingSlider() const { return sliderRound; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Names: the design's own names stay as it gives them; controls of our own are named as the
    // design names its controls (cbox, lbl, SB, shape, Im and the like, then what they are for);
    // every other member of our own ends in an underscore.

    // Lifecycle (TMainform.cpp).
    void FormCreate();
    void InitData();
    void ResetAll();
    void FormResize();
    bool FormCloseQuery();
    void DisplayHint(const QString& hint);
    void AlignControls();
    void SizeChanged();
    // New curve and editor images; `start` as ImageControl takes it.
    void CreateImages(ImageControl::Start start = ImageControl::Start::Blank);
    void Retire(ImageControl* image);
    using PressHandler = void (TMainform::*)(MouseButton, ShiftState, int, int);
    using MoveHandler = void (TMainform::*)(ShiftState, int, int);
    // A new image of the image area's size, bound to the handlers, with its hint.
    ImageControl* NewImage(const QString& name, const QString& hint, bool visible,
                           ImageControl::Start start, PressHandler down, MoveHandler move,
                           PressHandler up);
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

    // The window and its frame within the work area (TMainform_WindowFit.cpp).
    QMargins FrameMargins() const;
    void KeepWithinWorkArea();
    void WatchForFrame(QEvent::Type type);
    void FitFrameIntoWorkArea();

    // Documents from outside: the command line and drops (TMainform_Outside.cpp).
    void OpenCommandLineDocument();
    void WMDropFiles(const QStringList& paths);

    // Undo and redo of the generator's changes, and the dimension readout that follows them
    // (TMainform_Undo.cpp).
    void BeginGesture();
    void FinishGesture();
    GeneratorSnapshot CurrentSnapshot() const;
    void RecordGeneratorChange(const QString& text, const GeneratorSnapshot& before,
                               bool changesDocument = false);
    void ApplyGeneratorSnapshot(const GeneratorSnapshot& snapshot);
    void EditUndo();
    void EditRedo();
    void SetUpDimensionReadout();
    void UpdateDimensionReadout();

    // Snapping to a lattice while Shift is held, and typed coordinates (TMainform_Snap.cpp).
    void SetUpSnapControl();
    void cboxSnapChange(int index);
    TPointE PointerWorld(ShiftState shift, int X, int Y) const;
    void Img1DoubleClick(MouseButton button, ShiftState shift, int X, int Y);
    void ImCoordinatesClick();
    void EnterCoordinates(int pointNo);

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

    // What the next picture is built from: the generator, the figure, the look, the depth and
    // the view, from the controls and the colours.
    PictureRequest CurrentPictureRequest();

    // Colour along the curve, set from the line colour swatch's menu
    // (TMainform_Gradient.cpp).
    void CreatePenColorMenu();
    void ShapePMenuRequested(const QPoint& globalPos);
    void PenEndColorClick();
    void NoGradientClick();
    void ShowPenSwatch();
    QMenu* penColorMenu_ = nullptr;
    QAction* penEndColorAction_ = nullptr;
    QAction* noGradientAction_ = nullptr;
    // Detail mode: the curve expanded for the view (TMainform_Detail.cpp).
    void CreateDetailControls();
    void cboxDetailClick();
    bool DetailMode() const;
    void ShowDetailNotes(const ShownPicture& shown);
    void RefineDetailPicture();
    void ShowRefinedPicture(const QImage& image, bool last, std::uint64_t ticket);
    QCheckBox* cboxDetail = nullptr;
    QLabel* lblDetailNote = nullptr;
    PictureRefiner refiner_; // makes a coarse detail picture sharp in the background

    // Files (TMainform_File.cpp).
    void SBSaveClick();
    void SBloadClick();
    void SetDocumentCaption(const QString& path);

    // Whole figures and successive depths (TMainform_Figure.cpp): the starting figure, its
    // fill, the depth player and the previous depth drawn faintly.
    void CreateFigureControls();
    void ShowFigureSettings();
    void ApplyFigureSettings(const FigureSettings& figure);
    // The line colour, background and pen width, as a document keeps them.
    DocumentLook CurrentLook() const;
    void ApplyLook(const DocumentLook& look);
    void cboxInitiatorChange(int index);
    void cboxInwardClick();
    void cboxFillChange(int index);
    void shapeFillMouseUp();
    void SBPlayClick();
    void ShowPlayerState(bool playing);
    void DepthPlayerTick();
    void cboxPrevDepthClick();
    // The depth the player shows next (0 when none is enabled).
    int NextPlayedDepth() const;

    // The player's smooth growth, 表示 → なめらかに再生 (TMainform_Growth.cpp): each depth grows
    // into the next through in-between frames; anything that draws the picture anew stops it.
    void CreateSmoothGrowthAction();
    bool SmoothGrowthChosen() const;
    bool SmoothGrowthPlaying() const;
    void StartSmoothGrowth();
    // Stops it; stopped between two depths, the window draws the depth it is at again.
    void StopSmoothGrowth();
    // Stops it without drawing, for a caller that draws the picture anew itself.
    void HaltSmoothGrowth();
    void ShowPlayedDepth(int depth);
    void BeginGrowthStep();
    void SmoothGrowthTick();
    void ShowGrowthFrame(long double t);
    QAction* smoothGrowthAction_ = nullptr;
    GrowthPacer* growthPacer_ = nullptr;
    std::unique_ptr<DepthGrowth> depthGrowth_; // made when first played
    int growthTarget_ = 0;                     // the depth the step under way ends on
    bool growthPrepared_ = false;    // the step grows (else it holds, then shows its depth)
    bool growthFrameShown_ = false;  // an in-between frame is on the screen
    bool drawingGrowthStep_ = false; // the player itself is showing a depth

    // Rounded corners: the slider in the column's band and the 図形 menu's steps
    // (TMainform_Corners.cpp).
    void CreateCornerControls();
    void sliderRoundChange(int value);
    void sliderRoundReleased();
    void ShowCornerRounding();
    QSlider* sliderRound = nullptr;
    QLabel* lblRoundValue = nullptr;
    std::optional<FigureSettings> roundingBefore_; // the figure as a press on the slider found it

    // Every command as an action, by object name (TMainform_Actions.cpp), and the menu bar
    // that offers them (TMainform_Menus.cpp).
    void CreateActions();
    QAction* AddAction(const char* name, const QString& text, const QString& tip,
                       const QKeySequence& keys = {});
    void BindActionsToSession();
    void CreateMenuBar();
    void FillRecentFilesMenu();
    void ToggleMenuBar(bool shown);
    int MenuBarHeight() const;
    void ShowHelp();
    void ShowAbout();
    QMenuBar* menuBar_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::array<QAction*, DepthButtonCount + 1> depthActions_{}; // the depth buttons' items
    HelpWindow* helpWindow_ = nullptr;

    // The column's band below the credits: the feature controls in one layout that scrolls
    // (TMainform_Column.cpp).
    void CreateColumnBand();
    void LayOutColumnBand();
    void GiveAccessibleNames();
    ColumnBand* band_ = nullptr;

    // Gestures on the curve beyond the design's clicks: the wheel, a drag that pans, keys, and
    // the magnification in the status bar (TMainform_Gestures.cpp).
    void CImgWheel(int notches, int X, int Y);
    void CImgKey(int key);
    void ZoomAboutCentre(int notches);
    void PanCurve(int dx, int dy);
    void ShowMagnification();
    void SetUpMagnificationReadout();
    QLabel* lblMagnification_ = nullptr;
    QPoint pressAt_;       // where the press on the curve was
    bool panning_ = false; // the press has moved far enough to be a pan
    QPoint lastPanAt_;     // where the pan was last drawn

    // The editor's keys: Escape puts a dragged point back, Delete removes the hovered one.
    void CancelDrag();
    void DeleteHoveredPoint();

    // A document entering from anywhere: asks first when there are unsaved changes.
    bool MayDiscardChanges();
    void OpenRecentFile(const QByteArray& path);
    // 作例を開く: the gallery of the installed examples (TMainform_Gallery.cpp).
    void OpenExample();
    // 書き出し…: the export dialog and the export off the GUI thread (TMainform_Export.cpp).
    void ExportPicture();
    ExportSession CurrentExportSession() const;
    void StartExport(const ExportPlan& plan);
    void FinishExport(int status, const QString& errors);
    ExportRunner* exportRunner_ = nullptr;
    // Curve codes through the clipboard (TMainform_Code.cpp).
    void CopyCurveCode();
    void OpenCurveCode();
    void RememberDocument(const std::string& path);
    void SaveAs();
    void SaveDocument(const std::string& path);
    void ShowDocumentName();

    // Modes (TMainform_Modes.cpp).
    void SpeedButton1Click(int depth);
    void SBEditClick();
    void SBInitClick();
    void BBCloseClick();

    Main& main_;
    Dialogs& dialogs_;
    const StartOptions options_;
    SessionModel* session_ = nullptr;
    ViewState& view_; // the session's view
    std::unique_ptr<AppSettings> settings_;
    std::unique_ptr<Ui::Mainform> ui_;
    std::unique_ptr<CursorTable> cursors_;

    // The two images, replaced by new ones on every change of size.
    ImageControl* CImg = nullptr;
    ImageControl* Img1 = nullptr;
    // Draws on Img1's picture and keeps its pen and brush from one call to the next; made
    // anew with every new Img1.
    std::unique_ptr<EditorCanvas> editorCanvas_;
    // A resize in view mode leaves the hidden editor's new image to be drawn when the editor is
    // shown again (in the same default view): until then this holds.
    bool editorAwaitsDrawing_ = false;
    int editorPenWidth_ = 3; // the editor's pen width in pixels, scaled at start-up

    std::array<QToolButton*, DepthButtonCount + 1> sbno{}; // sbno[n] is the button of depth n
    QButtonGroup* group3 = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* ImDeletePoint = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QActionGroup* PopupMenu2Group = nullptr;

    // The picture shown, with the curve it was drawn from for the clipboard's vector pictures.
    std::unique_ptr<ShownPicture> metaImg;

    bool NowMouseDown = false;
    bool NowMarkOn = false;
    int NowDepth = 0; // follows the session's depth
    int OnPointNo = -1;
    int OnLineNo = -1;

    // Undo and redo, snapping, typed coordinates and the dimension readout.
    std::optional<Generator> gestureBefore_; // the generator as a press found it
    SnapLattice snapLattice_;
    QComboBox* cboxSnap = nullptr;
    QLabel* lblSnap = nullptr;
    QLabel* lblDimension = nullptr;
    QAction* showDimensionAction_ = nullptr; // the status bar menu's item that shows it
    QAction* ImCoordinates = nullptr;
    // Whole figures and successive depths (TMainform_Figure.cpp).
    QComboBox* cboxInitiator = nullptr;
    QCheckBox* cboxInward = nullptr;
    QComboBox* cboxFill = nullptr;
    ColorSwatch* shapeFill = nullptr;
    QToolButton* SBPlay = nullptr;
    QCheckBox* cboxPrevDepth = nullptr;
    QTimer* depthPlayer_ = nullptr;
    FigureCurves figureCurves_; // the depth before NowDepth, when it is shown faintly

    BuiltCurve builtCurve_; // what the curve buffer was expanded from

    QSize handledSize_; // the size the last size change was handled for

    // The window and its frame within the work area.
    bool frameFitted_ = false;      // the sizing has run with the window manager's frame
    bool frameCheckQueued_ = false; // a look at the frame is waiting for the event loop
    QSize startupSize_;             // the size start-up gave the window
};

} // namespace kelvoran
