#pragma once

#include <QColor>
#include <QWidget>

namespace huebench {

/// A flat swatch showing one colour, translucent colours over a checkerboard.
class ColorPreview : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)

public:
    explicit ColorPreview(QWidget* parent = nullptr);

    QColor color() const;

    QSize sizeHint() const override;

    /// Paints a colour swatch into a rectangle, the way every widget of the library shows colours.
    static void paintSwatch(QPainter& painter, const QRect& rect, const QColor& color);

public Q_SLOTS:
    void setColor(const QColor& color);

Q_SIGNALS:
    void colorChanged(const QColor& color);
    /// Pressed and released inside the swatch with the left button.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor color_;
    bool pressed_ = false;
};

} // namespace huebench
