/*
 * Builds the export form, fills it from an ExportChoices and reads it back into one; the format
 * list's index stands for the enum value. Signals keep the form consistent. Changing the format
 * rewrites the file's ending. The size and depth buttons, the poster box and the morph field
 * re-run one pass that enables only the controls the format uses and forces the radio buttons it
 * rules out. Closing with the export button first asks the owner's check, if one is set, whether
 * the choices will do.
 */
#include "ExportDialog.h"

#include "ExportPlan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvoran {

namespace {

// Upper end of both depth spin boxes.
constexpr int MaxDepth = 16;
// Largest pixel side the spin boxes take. A millimetre size is not held to it here, so 10000 mm at
// 2400 dpi (944882 pixels) can only be refused when the export is planned.
constexpr int MaxSide = 30000;
// Listed in this order and handed back by name; setChoices falls back to the first entry for a
// name not here.
const char* const Papers[] = {"A4", "A3", "A2", "Letter"};

// Serves both QSpinBox and QDoubleSpinBox and names each control so it can be looked up by name;
// an integer box gets the limits converted to int.
template <typename Spin> Spin* NewSpin(QWidget* parent, const char* name, double low, double high) {
    auto* spin = new Spin(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    return spin;
}

// The group makes its buttons mutually exclusive; the button gets its parent when a row's layout
// takes it.
QRadioButton* NewRadio(const QString& text, const char* name, QButtonGroup* group) {
    auto* button = new QRadioButton(text);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button);
    return button;
}

// Two controls side by side in one row of a form.
QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    // No margins, so the row's controls line up with the form's other fields.
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    // The stretch keeps the controls packed to the left.
    layout->addStretch();
    return row;
}

} // namespace

// The controls must exist before setChoices, which touches every pointer and ends by enabling what
// applies.
ExportDialog::ExportDialog(const ExportChoices& choices, int currentDepth, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("書き出し"));
    BuildControls(currentDepth);
    setChoices(choices);
}

void ExportDialog::BuildControls(int currentDepth) {
    auto* form = new QFormLayout;

    formatList_ = new QComboBox(this);
    formatList_->setObjectName(QStringLiteral("formatList"));
    // Entries must stay in ExportFormat's order, because choices(), setChoices and the handlers
    // convert between index and enum with a cast.
    formatList_->addItems({tr("PNG 画像"), tr("SVG 図"), tr("PDF 文書"), tr("EMF 図"),
                           tr("GIF アニメーション"), tr("WebP アニメーション"), tr("MP4 動画"),
                           tr("WebM 動画"), tr("プロッタ用 SVG"), tr("HP-GL（プロッタ）")});
    form->addRow(tr("形式:"), formatList_);

    fileEdit_ = new QLineEdit(this);
    fileEdit_->setObjectName(QStringLiteral("fileEdit"));
    fileEdit_->setToolTip(tr("深さごとのファイルは名前の %d（%02d）に深さが入ります"));
    auto* browse = new QPushButton(tr("参照…"), this);
    browse->setObjectName(QStringLiteral("browseButton"));
    connect(browse, &QPushButton::clicked, this, &ExportDialog::Browse);
    auto* fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    fileLayout->addWidget(fileEdit_, 1);
    fileLayout->addWidget(browse);
    form->addRow(tr("ファイル:"), fileRow);

    // Each of these groups holds a pair of exclusive buttons, and choices() reads only one button
    // of each pair.
    auto* sizeGroup = new QButtonGroup(this);
    pixelsButton_ = NewRadio(tr("ピクセル"), "pixelsButton", sizeGroup);
    widthPixels_ = NewSpin<QSpinBox>(this, "widthPixels", 1, MaxSide);
    heightPixels_ = NewSpin<QSpinBox>(this, "heightPixels", 1, MaxSide);
    form->addRow(tr("大きさ:"), Row({pixelsButton_, widthPixels_, new QLabel(QStringLiteral("×")),
                                     heightPixels_}));
    millimetresButton_ = NewRadio(tr("ミリメートル"), "millimetresButton", sizeGroup);
    widthMm_ = NewSpin<QDoubleSpinBox>(this, "widthMm", 1, 10000);
    heightMm_ = NewSpin<QDoubleSpinBox>(this, "heightMm", 1, 10000);
    dpi_ = NewSpin<QSpinBox>(this, "dpi", 10, 2400);
    dpi_->setSuffix(QStringLiteral(" dpi"));
    pixelsOfMillimetres_ = new QLabel(this);
    pixelsOfMillimetres_->setObjectName(QStringLiteral("pixelsOfMillimetres"));
    form->addRow(QString(), Row({millimetresButton_, widthMm_, new QLabel(QStringLiteral("×")),
                                 heightMm_, dpi_}));
    form->addRow(QString(), pixelsOfMillimetres_);

    auto* depthGroup = new QButtonGroup(this);
    // The current depth appears only in this label; it is not part of the returned choices.
    currentDepthButton_ =
        NewRadio(tr("今の深さ（%1）").arg(currentDepth), "currentDepthButton", depthGroup);
    depthRangeButton_ = NewRadio(tr("範囲"), "depthRangeButton", depthGroup);
    firstDepth_ = NewSpin<QSpinBox>(this, "firstDepth", 1, MaxDepth);
    lastDepth_ = NewSpin<QSpinBox>(this, "lastDepth", 1, MaxDepth);
    form->addRow(tr("深さ:"), Row({currentDepthButton_, depthRangeButton_, firstDepth_,
                                   new QLabel(QStringLiteral("–")), lastDepth_}));

    auto* framingGroup = new QButtonGroup(this);
    currentViewButton_ = NewRadio(tr("今の表示"), "currentViewButton", framingGroup);
    fittedButton_ = NewRadio(tr("全体を合わせる"), "fittedButton", framingGroup);
    form->addRow(tr("範囲の取り方:"), Row({currentViewButton_, fittedButton_}));

    auto* backgroundGroup = new QButtonGroup(this);
    backgroundButton_ = NewRadio(tr("背景色"), "backgroundButton", backgroundGroup);
    transparentButton_ = NewRadio(tr("透明"), "transparentButton", backgroundGroup);
    form->addRow(tr("背景:"), Row({backgroundButton_, transparentButton_}));

    posterGroup_ = new QGroupBox(tr("ポスター（PDF を複数の用紙に分けます）"), this);
    posterGroup_->setObjectName(QStringLiteral("posterGroup"));
    // Checkable, so the box's own tick is the poster choice, and clearing it also disables the
    // controls inside.
    posterGroup_->setCheckable(true);
    auto* posterForm = new QFormLayout(posterGroup_);
    posterColumns_ = NewSpin<QSpinBox>(this, "posterColumns", 1, 20);
    posterRows_ = NewSpin<QSpinBox>(this, "posterRows", 1, 20);
    posterForm->addRow(tr("列 × 行:"),
                       Row({posterColumns_, new QLabel(QStringLiteral("×")), posterRows_}));
    paperList_ = new QComboBox(this);
    paperList_->setObjectName(QStringLiteral("paperList"));
    for (const char* paper : Papers) {
        paperList_->addItem(QString::fromLatin1(paper));
    }
    posterForm->addRow(tr("用紙:"), paperList_);
    overlap_ = NewSpin<QDoubleSpinBox>(this, "overlap", 0, 50);
    overlap_->setSuffix(QStringLiteral(" mm"));
    posterForm->addRow(tr("重なり:"), overlap_);

    animationGroup_ = new QGroupBox(tr("アニメーション"), this);
    animationGroup_->setObjectName(QStringLiteral("animationGroup"));
    auto* animationForm = new QFormLayout(animationGroup_);
    morphEdit_ = new QLineEdit(this);
    morphEdit_->setObjectName(QStringLiteral("morphEdit"));
    morphEdit_->setToolTip(
        tr("空のときは深さの範囲で育つ曲線，文書を選ぶと今の深さでその文書の生成元へ変形します"));
    auto* browseMorph = new QPushButton(tr("参照…"), this);
    browseMorph->setObjectName(QStringLiteral("browseMorphButton"));
    connect(browseMorph, &QPushButton::clicked, this, &ExportDialog::BrowseMorph);
    animationForm->addRow(tr("変形先:"), Row({morphEdit_, browseMorph}));
    frames_ = NewSpin<QSpinBox>(this, "frames", 1, 1000);
    animationForm->addRow(tr("深さ一段のコマ数:"), frames_);
    fps_ = NewSpin<QDoubleSpinBox>(this, "fps", 0.1, 240);
    fps_->setDecimals(1);
    animationForm->addRow(tr("毎秒のコマ数:"), fps_);
    loopBox_ = new QCheckBox(tr("繰り返し再生"), this);
    loopBox_->setObjectName(QStringLiteral("loopBox"));
    animationForm->addRow(QString(), loopBox_);

    plotterGroup_ = new QGroupBox(tr("プロッタ"), this);
    plotterGroup_->setObjectName(QStringLiteral("plotterGroup"));
    auto* plotterForm = new QFormLayout(plotterGroup_);
    pens_ = NewSpin<QSpinBox>(this, "pens", 1, 64);
    plotterForm->addRow(tr("ペンの数:"), pens_);

    // The standard OK button is relabelled and renamed; accepted goes through the overridden
    // accept, so the owner's check runs.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("exportButtons"));
    buttons->button(QDialogButtonBox::Ok)->setText(tr("書き出し"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("exportButton"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ExportDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(posterGroup_);
    layout->addWidget(animationGroup_);
    layout->addWidget(plotterGroup_);
    layout->addWidget(buttons);

    // Connected only after every control exists, because each handler reads or changes several of
    // them.
    connect(formatList_, &QComboBox::currentIndexChanged, this, &ExportDialog::FormatChanged);
    for (QRadioButton* b :
         {pixelsButton_, millimetresButton_, currentDepthButton_, depthRangeButton_}) {
        connect(b, &QAbstractButton::toggled, this, &ExportDialog::ShowApplicableControls);
    }
    connect(posterGroup_, &QGroupBox::toggled, this, &ExportDialog::ShowApplicableControls);
    // Only the millimetre sizes and the resolution feed the pixel label.
    for (QDoubleSpinBox* spin : {widthMm_, heightMm_}) {
        connect(spin, &QDoubleSpinBox::valueChanged, this, &ExportDialog::ShowPixelsOfMillimetres);
    }
    connect(dpi_, &QSpinBox::valueChanged, this, &ExportDialog::ShowPixelsOfMillimetres);
    connect(morphEdit_, &QLineEdit::textChanged, this, &ExportDialog::ShowApplicableControls);
}

// Reads every control whether or not it is enabled, so settings for formats other than the chosen
// one are kept and remembered too.
ExportChoices ExportDialog::choices() const {
    ExportChoices c;
    c.format = static_cast<ExportFormat>(formatList_->currentIndex());
    c.fileName = fileEdit_->text();
    c.millimetres = millimetresButton_->isChecked();
    c.widthPixels = widthPixels_->value();
    c.heightPixels = heightPixels_->value();
    c.widthMm = widthMm_->value();
    c.heightMm = heightMm_->value();
    c.dpi = dpi_->value();
    c.depthRange = depthRangeButton_->isChecked();
    c.firstDepth = firstDepth_->value();
    c.lastDepth = lastDepth_->value();
    c.fitted = fittedButton_->isChecked();
    c.transparent = transparentButton_->isChecked();
    c.poster = posterGroup_->isChecked();
    c.posterColumns = posterColumns_->value();
    c.posterRows = posterRows_->value();
    // The paper is kept as its listed text, not its index.
    c.paper = paperList_->currentText();
    c.overlapMm = overlap_->value();
    c.morphDocument = morphEdit_->text();
    c.framesPerStep = frames_->value();
    c.fps = fps_->value();
    c.loop = loopBox_->isChecked();
    c.pens = pens_->value();
    return c;
}

void ExportDialog::setChoices(const ExportChoices& c) {
    // The format goes in before the file name: its signal may rename whatever name the field
    // holds, and the name set next replaces that.
    formatList_->setCurrentIndex(static_cast<int>(c.format));
    fileEdit_->setText(c.fileName);
    (c.millimetres ? millimetresButton_ : pixelsButton_)->setChecked(true);
    widthPixels_->setValue(c.widthPixels);
    heightPixels_->setValue(c.heightPixels);
    widthMm_->setValue(c.widthMm);
    heightMm_->setValue(c.heightMm);
    dpi_->setValue(c.dpi);
    (c.depthRange ? depthRangeButton_ : currentDepthButton_)->setChecked(true);
    firstDepth_->setValue(c.firstDepth);
    lastDepth_->setValue(c.lastDepth);
    (c.fitted ? fittedButton_ : currentViewButton_)->setChecked(true);
    (c.transparent ? transparentButton_ : backgroundButton_)->setChecked(true);
    posterGroup_->setChecked(c.poster);
    posterColumns_->setValue(c.posterColumns);
    posterRows_->setValue(c.posterRows);
    // findText gives -1 for an unknown paper name, which is raised to the first entry.
    paperList_->setCurrentIndex(std::max(paperList_->findText(c.paper), 0));
    overlap_->setValue(c.overlapMm);
    morphEdit_->setText(c.morphDocument);
    frames_->setValue(c.framesPerStep);
    fps_->setValue(c.fps);
    loopBox_->setChecked(c.loop);
    pens_->setValue(c.pens);
    // Run again at the end because the signals fired above saw a half-restored form. This pass may
    // switch the depth or background button where the format forbids the stored one, so choices()
    // need not equal c.
    ShowApplicableControls();
    ShowPixelsOfMillimetres();
}

void ExportDialog::setAcceptCheck(std::function<bool(const ExportChoices&)> check) {
    acceptCheck_ = std::move(check);
}

void ExportDialog::accept() {
    // With no check set the dialog closes as usual; a failing check leaves it open, with the
    // choices unchanged.
    if (acceptCheck_ && !acceptCheck_(choices())) {
        return;
    }
    QDialog::accept();
}

void ExportDialog::FormatChanged() {
    // The name follows the kind of file: its ending becomes the new kind's.
    const QString name = fileEdit_->text();
    const QString suffix = QFileInfo(name).suffix();
    const QString wanted = ExportSuffix(static_cast<ExportFormat>(formatList_->currentIndex()));
    // For "curve.png" turning into PDF, png differs from pdf, the stem is the first 9 − 3 − 1 = 5
    // characters, and the field becomes "curve.pdf". A name with no ending gains one, and an empty
    // field stays empty. "A.SVG" is kept when switching to the plotter SVG, because the comparison
    // ignores case.
    if (!name.isEmpty() && suffix.compare(wanted, Qt::CaseInsensitive) != 0) {
        const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
        fileEdit_->setText(stem + QLatin1Char('.') + wanted);
    }
    ShowApplicableControls();
}

// Called on each format, size, depth, poster or morph change and at the end of setChoices, so it
// must work from any mix of states.
void ExportDialog::ShowApplicableControls() {
    const auto format = static_cast<ExportFormat>(formatList_->currentIndex());
    const bool millimetres = millimetresButton_->isChecked();
    widthPixels_->setEnabled(!millimetres);
    heightPixels_->setEnabled(!millimetres);
    widthMm_->setEnabled(millimetres);
    heightMm_->setEnabled(millimetres);
    dpi_->setEnabled(millimetres);
    pixelsOfMillimetres_->setEnabled(millimetres);
    const bool animation = IsAnimation(format);
    // An animation grows through a range of depths, or morphs at the current depth.
    const bool morph = animation && !morphEdit_->text().trimmed().isEmpty();
    currentDepthButton_->setEnabled(!animation || morph);
    depthRangeButton_->setEnabled(!morph);
    // Forcing a depth button here fires toggled, which re-enters this method once; that second
    // pass finds the state already consistent and changes nothing.
    if (morph) {
        currentDepthButton_->setChecked(true);
    } else if (animation) {
        depthRangeButton_->setChecked(true);
    }
    const bool range = depthRangeButton_->isChecked();
    firstDepth_->setEnabled(range);
    lastDepth_->setEnabled(range);
    // Only PNG, SVG and PDF may be transparent; for the others the background button is forced so
    // the form never shows an impossible choice.
    transparentButton_->setEnabled(CanBeTransparent(format));
    if (!CanBeTransparent(format)) {
        backgroundButton_->setChecked(true);
    }
    // A depth range turns a PDF into pages rather than a poster, which is the same rule the export
    // plan applies.
    posterGroup_->setEnabled(format == ExportFormat::Pdf && !range);
    animationGroup_->setEnabled(animation);
    plotterGroup_->setEnabled(IsPlotter(format));
}

// With the defaults, 180 mm at 300 dpi, this shows 2126 × 2126.
void ExportDialog::ShowPixelsOfMillimetres() {
    pixelsOfMillimetres_->setText(
        tr("＝ %1 × %2 ピクセル")
            .arg(PixelsForMillimetres(widthMm_->value(), dpi_->value()))
            .arg(PixelsForMillimetres(heightMm_->value(), dpi_->value())));
}

void ExportDialog::Browse() {
    const QString suffix = ExportSuffix(static_cast<ExportFormat>(formatList_->currentIndex()));
    // Starts from the current text and filters on the list entry's own text and the format's
    // ending. The dialog does not ask about overwriting, and a cancel returns an empty name, which
    // leaves the field alone.
    const QString name = QFileDialog::getSaveFileName(
        this, tr("書き出すファイル"), fileEdit_->text(),
        QStringLiteral("%1 (*.%2)").arg(formatList_->currentText(), suffix), nullptr,
        QFileDialog::DontConfirmOverwrite);
    if (!name.isEmpty()) {
        fileEdit_->setText(name);
    }
}

void ExportDialog::BrowseMorph() {
    // Typing the path into the field works just as well; either way textChanged re-runs
    // ShowApplicableControls.
    const QString name = QFileDialog::getOpenFileName(this, tr("変形先の文書"), morphEdit_->text(),
                                                      QStringLiteral("Kelvoran (*.kvr)"));
    if (!name.isEmpty()) {
        morphEdit_->setText(name);
    }
}

} // namespace kelvoran
