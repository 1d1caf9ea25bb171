#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace kelvoran {

// A rectangle filled with one colour and outlined with another; releasing a mouse button
// over it reports released(). A swatch that offers a menu reports a press of the right
// button with Shift or Ctrl held as menuRequested() instead, and that release is not
// reported. A second fill colour,
// when set, fills the right half.
class ColorSwatch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
    Q_PROPERTY(QColor outlineColor READ outlineColor WRITE setOutlineColor)

public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& c);
    QColor outlineColor() const { return outline_; }
    void setOutlineColor(const QColor& c);
    std::optional<QColor> secondFillColor() const { return secondFill_; }
    void setSecondFillColor(std::optional<QColor> c);
    void setOffersMenu(bool offers) { offersMenu_ = offers; }

signals:
    void released();
    void menuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
    std::optional<QColor> secondFill_;
    bool offersMenu_ = false;
    bool menuPress_ = false; // the right press opened the menu; its release is not reported
};

} // namespace kelvoran
