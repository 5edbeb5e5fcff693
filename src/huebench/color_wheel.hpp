#pragma once

#include <memory>

#include <QColor>
#include <QWidget>

namespace huebench {

/// A hue ring around a square of saturation (across) and value or lightness (down), or
/// around a triangle from the pure hue to white and black.
/// Dragging reports each colour through `colorSelected`; releasing ends the edit.
class ColorWheel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorSelected USER true)
    Q_PROPERTY(SelectorShape selectorShape READ selectorShape WRITE setSelectorShape)
    Q_PROPERTY(ColorSpace colorSpace READ colorSpace WRITE setColorSpace)
    Q_PROPERTY(bool rotatingSelector READ rotatingSelector WRITE setRotatingSelector)

public:
    enum SelectorShape
    {
        ShapeTriangle = 0,
        ShapeSquare = 1,
    };
    Q_ENUM(SelectorShape)

    enum ColorSpace
    {
        ColorHSV = 0,
        ColorHSL = 1,
    };
    Q_ENUM(ColorSpace)

    explicit ColorWheel(QWidget* parent = nullptr);
    ~ColorWheel() override;

    QColor color() const;
    SelectorShape selectorShape() const;
    ColorSpace colorSpace() const;
    bool rotatingSelector() const;

    QSize sizeHint() const override;

public Q_SLOTS:
    /// Shows the colour without announcing it.
    void setColor(const QColor& color);
    void setSelectorShape(int shape);
    void setRotatingSelector(bool rotating);
    void setColorSpace(int space);

Q_SIGNALS:
    void colorSelected(const QColor& color);
    void editingFinished();

protected:
    /// The hue shown on the ring, from 0 to 1; a grey keeps the hue shown before it.
    double shownHue() const;
    /// The middle of the ring at a hue from 0 to 1.
    QPointF ringPoint(double hue) const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace huebench
