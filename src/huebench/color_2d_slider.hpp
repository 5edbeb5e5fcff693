#pragma once

#include <memory>

#include <QColor>
#include <QWidget>

namespace huebench {

/// A rectangle over two of a colour's HSV components, the third held: by default
/// saturation across and value up, at the colour's hue. Dragging picks the colour under
/// the pointer; releasing ends the edit.
class Color2DSlider : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
    Q_PROPERTY(Component componentX READ componentX WRITE setComponentX)
    Q_PROPERTY(Component componentY READ componentY WRITE setComponentY)

public:
    enum Component
    {
        Hue = 0,
        Saturation = 1,
        Value = 2,
    };
    Q_ENUM(Component)

    explicit Color2DSlider(QWidget* parent = nullptr);
    ~Color2DSlider() override;

    QColor color() const;
    Component componentX() const;
    Component componentY() const;

    /// The colour a point of the widget stands for.
    QColor colorAt(const QPointF& point) const;

    QSize sizeHint() const override;

public Q_SLOTS:
    void setColor(const QColor& color);
    void setComponentX(Component component);
    void setComponentY(Component component);

Q_SIGNALS:
    void colorChanged(const QColor& color);
    /// The user picked a colour by dragging.
    void colorSelected(const QColor& color);
    void editingFinished();

protected:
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
