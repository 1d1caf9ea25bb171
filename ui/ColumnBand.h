#pragma once

#include <QScrollArea>

class QLabel;
class QVBoxLayout;

namespace kelvoran {

// The band of the control column below the credits: the feature controls one under another in
// a layout, with labels that say what they are for, scrolling when the band is shorter than
// they are. Nothing in it has a position of its own.
class ColumnBand : public QScrollArea {
    Q_OBJECT

public:
    explicit ColumnBand(QWidget* parent);

    // A control on a row of its own, the full width of the band.
    void addRow(QWidget* control);
    // Controls side by side on one row, the first taking the spare width.
    void addRow(const QList<QWidget*>& controls);
    // A label above the control it names; the label is the control's buddy.
    QLabel* addLabelled(const QString& objectName, const QString& text, QWidget* control);
    // A note: wrapped to the band's width, the whole text also in its tooltip.
    QLabel* addNote(const QString& objectName);

    // The height the controls need, without scrolling.
    int naturalHeight() const;

    // Scrolls the band, and the column it stands in, until the control is in sight.
    void reveal(QWidget* control);

    // The band fills its parent below this widget, following the parent's size.
    void placeBelow(QWidget* above, int gap);

signals:
    // The controls need another height: a note came or went, or the band's width changed.
    void naturalHeightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* contents_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* above_ = nullptr;
    int gap_ = 0;
};

// Sets a note's text: shown wrapped, the whole text in the tooltip as well.
void SetNoteText(QLabel* note, const QString& text);

} // namespace kelvoran
