#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace kelvoran {

// A panel in its own colour with an outer and an inner bevel, each bevelWidth pixels wide,
// and an optional caption centred on it. The bevels make the contents margins, so a child
// that fills the contents rectangle sits inside them.
class BevelPanel : public QWidget {
    Q_OBJECT
    // Display scaling scales the own font of panels, and this is one.
    Q_CLASSINFO("kelvoranControlKind", "panel")
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int bevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(QColor panelColor READ panelColor WRITE setPanelColor)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    enum Bevel { None, Lowered, Raised };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget* parent = nullptr);

    Bevel bevelOuter() const { return outer_; }
    void setBevelOuter(Bevel b);
    Bevel bevelInner() const { return inner_; }
    void setBevelInner(Bevel b);
    int bevelWidth() const { return width_; }
    void setBevelWidth(int w);
    QColor panelColor() const { return color_; }
    void setPanelColor(const QColor& c);
    QString caption() const { return caption_; }
    void setCaption(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateMargins();
    void UpdateOpacity();

    Bevel outer_ = Raised;
    Bevel inner_ = None;
    int width_ = 1;
    QColor color_;
    QString caption_;
};

} // namespace kelvoran
