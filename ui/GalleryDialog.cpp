/*
 * Builds a gallery of example curves from a folder's index. Each listed document that loads
 * becomes a tile: a tool button with a live-drawn thumbnail and the name, then the note, then the
 * similarity dimension. Consecutive entries of the same group share a bold heading and a
 * four-column grid. A single curve buffer is reused for every thumbnail. Clicking a tile emits
 * exampleChosen with its path and accepts the dialog.
 */
#include "GalleryDialog.h"

#include "BuildFigure.h"
#include "CurveBuffer.h"
#include "DefaultColors.h"
#include "DocumentFile.h"
#include "Expansion.h"
#include "GalleryIndex.h"
#include "Initiator.h"
#include "SimilarityDimension.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvoran {

namespace {

// A thumbnail stays cheap however many curves the gallery holds: the deepest depth whose
// whole figure has at most this many segments.
constexpr std::int64_t ThumbnailSegments = 20000;
// The blank margin kept around the figure on each side of a thumbnail.
constexpr int ThumbnailMargin = 6;
constexpr int GalleryColumns = 4;
// Used as the width of each button and note, and again to size the dialog.
constexpr int TileWidth = 190;

// The value holds red in its lowest byte, green in the next and blue in the third. For example,
// 0x0000FF gives pure red.
QColor ColorOf(std::uint32_t bbggrr) {
    return QColor(static_cast<int>(bbggrr & 0xFF), static_cast<int>((bbggrr >> 8) & 0xFF),
                  static_cast<int>((bbggrr >> 16) & 0xFF));
}

// The depth rises from 1 while depth d is enabled and its whole figure stays within
// ThumbnailSegments. The loop stops at the first depth that fails, and depth 1 is returned even
// when it already exceeds the limit. For example, with 4^d segments per side and 3 sides: depth 6
// gives 12288 and is kept, depth 7 gives 49152, so the result is 6. The product is taken in 64
// bits.
int ThumbnailDepth(const Generator& g, const FigureSettings& figure) {
    int depth = 1;
    for (int d = 1; d <= MaxDepth; ++d) {
        const std::int64_t segments =
            std::int64_t{CountSegments(g, d)} * InitiatorSideCount(figure);
        if (!FigureDepthEnabled(g, figure, d) || segments > ThumbnailSegments) {
            break;
        }
        depth = d;
    }
    return depth;
}

// The figure fitted into a square image, its proportions kept.
QImage Thumbnail(const Generator& g, const FigureSettings& figure, Tpolyline& line) {
    QImage image(GalleryDialog::ThumbnailSize, GalleryDialog::ThumbnailSize, QImage::Format_RGB32);
    image.fill(ColorOf(DefaultBackgroundColor));
    BuildFigure(g, figure, ThumbnailDepth(g, figure), line);
    // The figure's bounding box, over every point from 0 through lastPOintNo.
    long double lx = line.LinePoints[0].x, hx = lx, ly = line.LinePoints[0].y, hy = ly;
    for (int i = 1; i <= line.lastPOintNo; ++i) {
        lx = std::min(lx, line.LinePoints[i].x);
        hx = std::max(hx, line.LinePoints[i].x);
        ly = std::min(ly, line.LinePoints[i].y);
        hy = std::max(hy, line.LinePoints[i].y);
    }
    // The inner square is 120 − 12 = 108 pixels. Scaling by the larger of the box's width and
    // height keeps the proportions.
    const double inner = GalleryDialog::ThumbnailSize - 2 * ThumbnailMargin;
    const double span = static_cast<double>(std::max(hx - lx, hy - ly));
    // A figure that is a single point, or has non-finite coordinates, leaves only the background.
    if (!(span > 0) || !std::isfinite(span)) {
        return image;
    }
    const double scale = inner / span;
    const double cx = static_cast<double>(lx + hx) / 2;
    const double cy = static_cast<double>(ly + hy) / 2;
    QPainterPath path;
    for (int i = 0; i <= line.lastPOintNo; ++i) {
        // The box's centre goes to the image's centre, and y is negated because image rows grow
        // downward.
        const QPointF p(GalleryDialog::ThumbnailSize / 2.0 +
                            (static_cast<double>(line.LinePoints[i].x) - cx) * scale,
                        GalleryDialog::ThumbnailSize / 2.0 -
                            (static_cast<double>(line.LinePoints[i].y) - cy) * scale);
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (figure.fill) {
        // The fill is painted before the outline, so the outline stays on top.
        path.setFillRule(figure.fillRule == FillRule::NonZero ? Qt::WindingFill : Qt::OddEvenFill);
        painter.fillPath(path, ColorOf(figure.fillColor));
    }
    // A pen width of 0 draws a one-pixel cosmetic line, whatever the scale.
    painter.setPen(QPen(ColorOf(DefaultPenColor), 0));
    painter.drawPath(path);
    return image;
}

// Shows the dimension to four decimals, or a dash when it is not finite.
QString DimensionText(const Generator& g) {
    const DimensionResult dimension = SimilarityDimension(g);
    if (!dimension.finite) {
        return GalleryDialog::tr("次元 ―");
    }
    return GalleryDialog::tr("次元 %1").arg(static_cast<double>(dimension.value), 0, 'f', 4);
}

} // namespace

GalleryDialog::GalleryDialog(const QString& examplesFolder, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("作例を開く"));
    const QDir folder(examplesFolder);
    QFile indexFile(folder.filePath(
        QString::fromUtf8(GalleryIndexName.data(), static_cast<int>(GalleryIndexName.size()))));
    std::vector<GalleryEntry> entries;
    if (indexFile.open(QIODevice::ReadOnly)) {
        // At most 1 MiB of the index is read. A missing index gives no entries and an empty
        // gallery.
        const QByteArray bytes = indexFile.read(1 << 20);
        entries = ParseGalleryIndex(std::string_view(bytes.constData(), bytes.size()));
    }

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto line = NewCurveBuffer();
    QString currentGroup;
    QGridLayout* grid = nullptr;
    int cell = 0;
    for (const GalleryEntry& entry : entries) {
        const QString path = folder.filePath(QString::fromStdString(entry.file));
        // encodeName gives the path in the local file-name encoding that the loader's std::string
        // expects.
        const LoadResult doc = LoadDocumentFile(QFile::encodeName(path).toStdString());
        if (doc.error != LoadError::None) {
            continue;
        }
        const QString group = QString::fromStdString(entry.group);
        // A new heading and grid start whenever the group differs from that of the last loaded
        // entry. A group split by another group therefore appears twice.
        if (!grid || group != currentGroup) {
            currentGroup = group;
            auto* heading = new QLabel(group);
            QFont bold = heading->font();
            bold.setBold(true);
            heading->setFont(bold);
            column->addWidget(heading);
            grid = new QGridLayout;
            column->addLayout(grid);
            cell = 0;
        }
        const QString name = QString::fromStdString(entry.name);
        const QString note = QString::fromStdString(entry.note);
        const QString file = QFileInfo(path).fileName();
        // The thumbnail and the name are the button; the note wraps below it, then the
        // dimension.
        auto* tile = new QWidget;
        auto* stack = new QVBoxLayout(tile);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        QToolButton* button = makeButton(path, name, note);
        button->setIcon(QPixmap::fromImage(Thumbnail(doc.generator, doc.figure, *line)));
        button->setText(name);
        button->setFixedWidth(TileWidth);
        auto* noteLabel = new QLabel(note);
        noteLabel->setObjectName(QStringLiteral("note:") + file);
        noteLabel->setWordWrap(true);
        noteLabel->setFixedWidth(TileWidth);
        noteLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        auto* dimensionLabel = new QLabel(DimensionText(doc.generator));
        dimensionLabel->setObjectName(QStringLiteral("dimension:") + file);
        dimensionLabel->setAlignment(Qt::AlignHCenter);
        stack->addWidget(button, 0, Qt::AlignHCenter);
        stack->addWidget(noteLabel, 0, Qt::AlignHCenter);
        stack->addWidget(dimensionLabel, 0, Qt::AlignHCenter);
        stack->addStretch();
        // Tiles fill rows left to right: cell 5 goes to row 1, column 1.
        grid->addWidget(tile, cell / GalleryColumns, cell % GalleryColumns, Qt::AlignTop);
        ++cell;
        // Only documents that loaded are counted.
        ++count_;
    }
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // With four columns this gives 4 × (190 + 16) + 60 = 884 pixels.
    resize(GalleryColumns * (TileWidth + 16) + 60, 680);
}

QToolButton* GalleryDialog::makeButton(const QString& path, const QString& name,
                                       const QString& note) {
    auto* button = new QToolButton;
    // The object names carry the file name, so a tile's button, note and dimension can be found by
    // file.
    button->setObjectName(QStringLiteral("gallery:") + QFileInfo(path).fileName());
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(ThumbnailSize, ThumbnailSize));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    button->setToolTip(note);
    button->setStatusTip(note);
    // The signal goes out before accept() closes the dialog, so its receiver runs while the dialog
    // is still open.
    connect(button, &QToolButton::clicked, this, [this, path] {
        emit exampleChosen(path);
        accept();
    });
    return button;
}

} // namespace kelvoran
