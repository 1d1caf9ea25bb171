#include "ColumnBand.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvoran {

namespace {

// Room around and between the rows, in pixels at scale 1.
constexpr int BandMargin = 6;
constexpr int RowSpacing = 3;

// The nearest scroll area that holds w, other than w itself.
QScrollArea* EnclosingScrollArea(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            return area;
        }
    }
    return nullptr;
}

} // namespace

ColumnBand::ColumnBand(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ColumnBand"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    // The panel's own colour shows through.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    contents_ = new QWidget;
    contents_->setObjectName(QStringLiteral("ColumnBandContents"));
    contents_->setAutoFillBackground(false);
    rows_ = new QVBoxLayout(contents_);
    rows_->setContentsMargins(BandMargin, 0, BandMargin, BandMargin);
    rows_->setSpacing(RowSpacing);
    rows_->addStretch(1);
    setWidget(contents_);
    contents_->setAutoFillBackground(false); // the scroll area turns it on
    contents_->installEventFilter(this);
    // A control reached with the keyboard is brought into sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && contents_->isAncestorOf(now)) {
            reveal(now);
        }
    });
}

namespace {

// Lists take the band's width rather than the width of their longest item, so that the band
// never gets wider than the column.
// Labels wrap to it: between any two characters of a Japanese text.
void FitToBand(QWidget* control) {
    constexpr int NarrowestControl = 16;
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(4);
        list->setMinimumWidth(NarrowestControl);
    } else if (qobject_cast<QLabel*>(control) != nullptr) {
        control->setMinimumWidth(NarrowestControl);
    }
}

} // namespace

void ColumnBand::addRow(QWidget* control) {
    FitToBand(control);
    control->setParent(contents_);
    rows_->insertWidget(rows_->count() - 1, control);
}

void ColumnBand::addRow(const QList<QWidget*>& controls) {
    auto* row = new QHBoxLayout;
    row->setSpacing(RowSpacing);
    for (int i = 0; i < controls.size(); ++i) {
        FitToBand(controls[i]);
        controls[i]->setParent(contents_);
        row->addWidget(controls[i], i == 0 ? 1 : 0);
    }
    rows_->insertLayout(rows_->count() - 1, row);
}

QLabel* ColumnBand::addLabelled(const QString& objectName, const QString& text, QWidget* control) {
    auto* label = new QLabel(text, contents_);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setBuddy(control);
    FitToBand(label);
    addRow(label);
    addRow(control);
    return label;
}

QLabel* ColumnBand::addNote(const QString& objectName) {
    auto* note = new QLabel(contents_);
    note->setObjectName(objectName);
    note->setWordWrap(true);
    note->setTextInteractionFlags(Qt::NoTextInteraction);
    FitToBand(note);
    addRow(note);
    return note;
}

int ColumnBand::naturalHeight() const {
    const int width = std::max(viewport()->width(), 1);
    return contents_->hasHeightForWidth() ? contents_->heightForWidth(width)
                                          : contents_->sizeHint().height();
}

void ColumnBand::reveal(QWidget* control) {
    if (!contents_->isAncestorOf(control)) {
        return;
    }
    // Sizes still waiting in the event queue are settled first, the column's and the band's.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QScrollArea* column = EnclosingScrollArea(this);
    ensureWidgetVisible(control, 0, 0);
    if (column != nullptr) {
        column->ensureWidgetVisible(control, 0, 0);
    }
}

void ColumnBand::placeBelow(QWidget* above, int gap) {
    above_ = above;
    gap_ = gap;
    parentWidget()->installEventFilter(this);
    above->installEventFilter(this);
}

bool ColumnBand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contents_ && event->type() == QEvent::LayoutRequest) {
        emit naturalHeightChanged();
    } else if (above_ != nullptr && (watched == parentWidget() || watched == above_) &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        const int top = above_->geometry().bottom() + 1 + gap_;
        setGeometry(0, top, parentWidget()->width(), std::max(parentWidget()->height() - top, 0));
        // A new width wraps the labels anew.
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            emit naturalHeightChanged();
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void SetNoteText(QLabel* note, const QString& text) {
    note->setText(text);
    note->setToolTip(text);
    note->setVisible(!text.isEmpty());
}

} // namespace kelvoran
