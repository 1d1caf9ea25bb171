#pragma once

#include <QColor>
#include <QWidget>

namespace kelvoran {

// A rectangle filled with one colour and outlined with another; releasing a mouse button
// over it reports released().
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

signals:
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor fill_ = Qt::white;
    QColor outline_ = Qt::black;
};

} // namespace kelvoran
