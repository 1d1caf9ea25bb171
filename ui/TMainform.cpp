#include "TMainform.h"

#include "AppSettings.h"
#include "ButtonGlyph.h"
#include "Colors.h"
#include "ColumnBand.h"
#include "CursorTable.h"
#include "CurvePicture.h"
#include "DefaultColors.h"
#include "Dialogs.h"
#include "DisabledButtonLook.h"
#include "EditorCanvas.h"
#include "FormFonts.h"
#include "Glyphs.h"
#include "HelpWindow.h"
#include "ImageControl.h"
#include "InitScale.h"
#include "Main.h"
#include "Numbers.h"
#include "SessionModel.h"
#include "UiResources.h"
#include "ui_Mainform.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>

#include <algorithm>
#include <iterator>

namespace kelvoran {

namespace {

const QString CreditLine = QStringLiteral("Kelvoran project");
QString EditorHint() {
    return TMainform::tr("点のドラッグ：移動，点の右クリック：削除，線分の左クリック：分割，線分の"
                         "右クリック：属性変更");
}
QString CurveHint() {
    return TMainform::tr("左クリック：拡大，右クリック：縮小，Shift+クリック：中央へ移動");
}

} // namespace

TMainform::TMainform(Main& main, Dialogs& dialogs, QWidget* parent)
    : TMainform(main, dialogs, StartOptions{}, parent) {}

TMainform::TMainform(Main& main, Dialogs& dialogs, StartOptions options, QWidget* parent)
    : QWidget(parent), main_(main), dialogs_(dialogs), options_(options),
      session_(new SessionModel(main, this)), view_(session_->view()),
      settings_(std::make_unique<AppSettings>()), ui_(std::make_unique<Ui::Mainform>()),
      cursors_(std::make_unique<CursorTable>()) {
    InitUiResources();
    ui_->setupUi(this);
    ApplyFormFonts(this);
    // Labels size themselves to their text.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            label->adjustSize();
        }
    }
    SetUpGlyphs();
    CreateMenus();
    SetUpDimensionReadout();
    SetUpMagnificationReadout();
    CreateColumnBand(); // before start-up scales the column's controls
    SetUpSnapControl();

    // Group 3: the edit button and the sixteen depth buttons, exactly one of them down.
    group3 = new QButtonGroup(this);
    group3->setExclusive(true);
    group3->addButton(ui_->SBEdit);
    for (int n = 1; n <= DepthButtonCount; ++n) {
        auto* button = findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(n));
        group3->addButton(button);
        // One handler for all sixteen; the depth is the button's Tag, given at start-up.
        connect(button, &QToolButton::clicked, this,
                [this, button] { SpeedButton1Click(button->property("Tag").toInt()); });
    }
    // Speed buttons never take the keyboard focus: they are worked with the mouse only.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(ui_->SBEdit, &QToolButton::clicked, this, &TMainform::SBEditClick);
    connect(ui_->shapeB, &ColorSwatch::released, this, &TMainform::shapeBMouseUp);
    connect(ui_->ShapeP, &ColorSwatch::released, this, &TMainform::ShapePMouseUp);
    CreatePenColorMenu();
    connect(ui_->cboxPenWidth, &QComboBox::currentIndexChanged, this,
            &TMainform::cboxPenWidthChange);
    connect(ui_->cboxWide, &QCheckBox::clicked, this, &TMainform::cboxWideClick);
    connect(ui_->SBSave, &QToolButton::clicked, this, &TMainform::SBSaveClick);
    connect(ui_->SBload, &QToolButton::clicked, this, &TMainform::SBloadClick);
    connect(ui_->SpeedButton17, &QToolButton::clicked, this, &TMainform::SpeedButton17Click);
    connect(ui_->SBInit, &QToolButton::clicked, this, &TMainform::SBInitClick);
    connect(ui_->BBclose, &QToolButton::clicked, this, &TMainform::BBCloseClick);
    CreateFigureControls();
    CreateCornerControls();
    CreateDetailControls();
    CreateActions();
    CreateMenuBar();
    BindActionsToSession();

    // The images of the form description, and the picture size they give.
    AlignControls();
    CreateImages();
    SetPictureSize(view_, CImg->width(), CImg->height());
    handledSize_ = size();

    FormCreate();
    CenterOnScreen();
    startupSize_ = size();
    GiveAccessibleNames();
}

TMainform::~TMainform() = default;

const Generator& TMainform::generator() const {
    return main_.Gen;
}

bool TMainform::nowEdit() const {
    return session_->editMode();
}

std::uint32_t TMainform::backgroundColor() const {
    return session_->backgroundColor();
}

std::uint32_t TMainform::penColor() const {
    return session_->penColor();
}

QUndoStack* TMainform::undoStack() const {
    return session_->undoStack();
}

QString TMainform::statusText() const {
    return ui_->StatusBar1->currentMessage();
}

void TMainform::FormCreate() {
    // Scale factors: those of the screen that shows the window, or of Alt and a digit held.
    RunReportingErrors([this] { InitScale(this); });

    // Mark sizes of the editor; needed before the editor is first drawn.
    RunReportingErrors([this] { SetMarkSizes(); });

    // Label texts.
    SetLabelTexts();

    // The curve buffer; from here on size changes are handled.
    main_.CurveLine = NewCurveBuffer();

    // Cursors.
    LoadCursors();

    // Depth buttons: numbers, tags and hints.
    SetUpDepthButtons();

    // Hint routing: hints reach the status bar through event() (DisplayHint).

    // Display scaling: controls, fonts, glyphs and the client area.
    RunReportingErrors([this] { ScaleWindow(); });

    // Command glyphs: the three command buttons' glyphs are resampled a second time.
    RunReportingErrors([this] { ScaleCommandGlyphs(); });

    // Default generator, colours and caption.
    InitData();

    // Nothing to lose yet.
    session_->markSaved();

    // Default view, which builds and renders the (hidden) curve.
    ResetView();

    // First drawing of the editor.
    DrawGenerator();

    // Edit mode, no button held.
    NowMouseDown = false;
    session_->setEditMode(true);

    // Drop target.
    setAcceptDrops(true);

    // Command-line document: before the window is sized, so that the caption names the
    // document from the start.
    OpenCommandLineDocument();

    // Window height: the work area's.
    FitHeightToWorkArea();

    // Window width: the image area 1.2 times as wide as high.
    FitWidthToImageHeight();

    // Within the work area's width too, the frame included (a scaled window can be wider).
    KeepWithinWorkArea();
}

void TMainform::SetLabelTexts() {
    ui_->lblMyname->setText(QStringLiteral("Kelvoran"));
    ui_->lblIam->setText(CreditLine);
    ui_->lblToday->setText(QStringLiteral("Apr.2025"));
    // Labels size themselves to their text.
    for (QLabel* label : {ui_->lblMyname, ui_->lblIam, ui_->lblToday}) {
        label->adjustSize();
    }
}

void TMainform::LoadCursors() {
    cursors_->Load(2, QStringLiteral("CURSOR1"));
    cursors_->Load(4, QStringLiteral("CURSOR3"));
    cursors_->Load(13, QStringLiteral("CRMOVE"));
    cursors_->Load(14, QStringLiteral("CRROT"));
}

void TMainform::SetUpDepthButtons() {
    const auto buttons = findChildren<QToolButton*>();
    for (int n = 1; n <= DepthButtonCount; ++n) {
        const QString name = QStringLiteral("speedbutton%1").arg(n);
        const auto it = std::find_if(buttons.begin(), buttons.end(), [&](QToolButton* b) {
            return b->objectName().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it == buttons.end()) {
            continue;
        }
        QToolButton* button = *it;
        sbno[n] = button;
        button->setProperty("Tag", n);
        const QString hint = tr("%1重に繰り返し").arg(n);
        button->setToolTip(hint);
        button->setStatusTip(hint);
    }
    GiveClassicDisabledLook({std::next(sbno.begin()), sbno.end()});
}

void TMainform::SetUpGlyphs() {
    // The buttons keep their glyph pictures, drawn at their own size, so that display scaling
    // can resample them.
    SetButtonGlyph(ui_->SBEdit, QImage(QStringLiteral(":/glyphs/SBEdit.png")));
    SetButtonGlyph(ui_->SBSave, QImage(QStringLiteral(":/glyphs/SBSave.png")));
    SetButtonGlyph(ui_->SBload, QImage(QStringLiteral(":/glyphs/SBload.png")));
    SetButtonGlyph(ui_->SpeedButton17, QImage(QStringLiteral(":/glyphs/SpeedButton17.png")));
    ui_->Image1->setPixmap(TransparentPicture(QStringLiteral(":/glyphs/Image1.png")));
    ui_->Image2->setPixmap(TransparentPicture(QStringLiteral(":/glyphs/Image2.png")));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kelvoran.png")));
}

void TMainform::InitData() {
    // The default generator with every rule reset.
    InitGenerator(main_.Gen);
    // Edit mode's button down.
    ui_->SBEdit->setChecked(true);
    // Default colours and their swatches.
    session_->setBackgroundColor(DefaultBackgroundColor);
    session_->setPenColor(DefaultPenColor);
    ui_->ShapeP->setFillColor(ToQColor(session_->penColor()));
    ui_->ShapeP->setOutlineColor(ToQColor(session_->penColor()));
    ui_->shapeB->setFillColor(ToQColor(session_->backgroundColor()));
    // The figure as a document without extensions has it: the chord alone, no fill, the line
    // in one colour.
    ApplyFigureSettings(FigureSettings{});
    // No document, and the default caption.
    session_->setFilePath({});
    ShowDocumentName();
}

void TMainform::ResetAll() {
    InitData();
    FormResize();
    ui_->SBEdit->setChecked(true);
    if (editorAwaitsDrawing_) {
        DrawGenerator(); // in the default view the resize has just set
    }
    Img1->show();
    session_->setEditMode(true);
}

void TMainform::ResetView() {
    ResetViewState(view_, Img1->width(), Img1->height());
    session_->setResetScale(view_.Scale);
    MakeCurve();
    ShowMagnification();
}

void TMainform::Retire(ImageControl* image) {
    if (image == nullptr) {
        return;
    }
    // The image may be the one whose event is being handled further up the stack (a resize
    // while its warning box is open), so it goes once control is back in the event loop; from
    // now on it is hidden, silent and no longer the window's.
    image->disconnect(this);
    image->hide();
    image->setObjectName(QString());
    image->deleteLater();
}

ImageControl* TMainform::NewImage(const QString& name, const QString& hint, bool visible,
                                  ImageControl::Start start, PressHandler down, MoveHandler move,
                                  PressHandler up) {
    const QRect area = ui_->ImagePanel->contentsRect();
    const QSize size(std::max(area.width(), 0), std::max(area.height(), 0));
    auto* image = new ImageControl(ui_->ImagePanel, size, start);
    image->setObjectName(name);
    image->move(area.topLeft());
    connect(image, &ImageControl::mouseDown, this, down);
    connect(image, &ImageControl::mouseMove, this, move);
    connect(image, &ImageControl::mouseUp, this, up);
    // The hint is given before the image is shown, so that a pointer already over it finds it.
    image->setStatusTip(hint);
    image->setVisible(visible);
    return image;
}

void TMainform::CreateImages(ImageControl::Start start) {
    // The curve image: hidden at first, afterwards as it was.
    const bool curveVisible = CImg != nullptr && CImg->isVisibleTo(ui_->ImagePanel);
    Retire(CImg);
    CImg = NewImage(QStringLiteral("CImg"), CurveHint(), curveVisible, start,
                    &TMainform::CImgMouseDown, &TMainform::CImgMouseMove, &TMainform::CImgMouseUp);

    // The editor image: shown at first, afterwards as it was. Its canvas goes with it.
    const bool editorVisible = Img1 == nullptr || Img1->isVisibleTo(ui_->ImagePanel);
    editorCanvas_.reset();
    Retire(Img1);
    Img1 = NewImage(QStringLiteral("Img1"), EditorHint(), editorVisible, start,
                    &TMainform::Img1MouseDown, &TMainform::Img1MouseMove, &TMainform::Img1MouseUp);
    connect(Img1, &ImageControl::mouseDoubleClick, this, &TMainform::Img1DoubleClick);
    connect(CImg, &ImageControl::wheelTurned, this, &TMainform::CImgWheel);

    // The mode button decides whether the curve is shown.
    CImg->setVisible(!ui_->SBEdit->isChecked());
}

void TMainform::FormResize() {
    // Size events that arrive before start-up has made the curve buffer are ignored.
    if (!main_.CurveLine) {
        return;
    }
    // New images of the new size, the picture's size from them, the default view with the
    // curve rebuilt, and the editor drawn again. Both images are painted all over before they
    // are seen: the editor here, or, hidden behind the curve, when it is shown again.
    CreateImages(ImageControl::Start::PaintedByOwner);
    SetPictureSize(view_, CImg->width(), CImg->height());
    ResetView();
    if (Img1->isVisibleTo(ui_->ImagePanel)) {
        DrawGenerator();
    } else {
        // The canvas waits; what DrawGenerator updates besides it is updated now.
        UpdateDepthButtons();
        NormalizeGenerator(main_.Gen);
        UpdateDimensionReadout();
        editorAwaitsDrawing_ = true;
    }
}

bool TMainform::FormCloseQuery() {
    if (main_.Gen.GenNo == 1) {
        return true;
    }
    dialogs_.Beep();
    return dialogs_.AskYesNo(tr("終了しますよ"));
}

void TMainform::DisplayHint(const QString& hint) {
    ui_->StatusBar1->showMessage(QStringLiteral("  ") + hint);
}

void TMainform::AlignControls() {
    // Bottom first, then right, then the image panel takes what is left. The status bar keeps
    // its height and the control column its width, as the form (and display scaling) set them.
    // The menu bar, when shown, takes the top and the rest moves down below it.
    const int W = width();
    const int H = height();
    const int top = MenuBarHeight();
    const int statusHeight = ui_->StatusBar1->height();
    const int columnWidth = ui_->ScrollBox1->width();
    const int areaHeight = std::max(H - statusHeight - top, 0);
    if (top > 0) {
        menuBar_->setGeometry(0, 0, W, top);
    }
    ui_->StatusBar1->setGeometry(0, H - statusHeight, W, statusHeight);
    ui_->ScrollBox1->setGeometry(W - columnWidth, top, columnWidth, areaHeight);
    ui_->ImagePanel->setGeometry(0, top, std::max(W - columnWidth, 0), areaHeight);
    LayOutColumnBand();
}

void TMainform::SizeChanged() {
    AlignControls();
    if (size() == handledSize_) {
        return;
    }
    handledSize_ = size();
    FormResize();
}

void TMainform::FitHeightToWorkArea() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const int frame = frameGeometry().height() - height();
    const int target = std::max(screen->availableGeometry().height() - frame, 0);
    if (target != height()) {
        resize(width(), target);
        SizeChanged(); // a hidden window gets its size event only when shown
    }
}

void TMainform::FitWidthToImageHeight() {
    const QWidget* panel = ui_->ImagePanel;
    const std::int32_t R =
        RoundToInt32(static_cast<long double>(panel->height()) * 1.2L - panel->width());
    if (R != 0) {
        resize(std::max(width() + R, 0), height());
        SizeChanged();
    }
}

void TMainform::CenterOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect avail = screen->availableGeometry();
    const QSize frame = frameGeometry().size();
    move(avail.x() + (avail.width() - frame.width()) / 2,
         avail.y() + std::max((avail.height() - frame.height()) / 2, 0));
}

bool TMainform::event(QEvent* event) {
    WatchForFrame(event->type());
    if (event->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QWidget::event(event);
}

void TMainform::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    SizeChanged();
}

void TMainform::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace kelvoran
