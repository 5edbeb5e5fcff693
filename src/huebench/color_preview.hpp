#pragma once

#include <QColor>
#include <QWidget>

namespace huebench {

/// A flat swatch showing one colour, translucent colours over a checkerboard.
class ColorPreview : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged USER true)
    Q_PROPERTY(int display_mode READ displayMode WRITE setDisplayMode)

public:
    enum DisplayMode
    {
        /// The colour as it is, over a checkerboard when translucent.
        AllAlpha = 0,
        /// The left half opaque, the right half with its alpha: both at a glance.
        SplitAlpha = 1,
    };
    Q_ENUM(DisplayMode)

    explicit ColorPreview(QWidget* parent = nullptr);

    int displayMode() const { return display_mode; }
    void setDisplayMode(int mode);
    bool drawFrame() const { return draw_frame; }
    void setDrawFrame(bool draw);

    QColor color() const;

    QSize sizeHint() const override;

    /// Paints a colour swatch into a rectangle, the way every widget of the library shows colours.
    static void paintSwatch(QPainter& painter, const QRect& rect, const QColor& color);
    /// The checkerboard behind translucent colours (":/huebench/alphaback.png").
    static QBrush alphaBackground();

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
    int display_mode = AllAlpha;
    bool draw_frame = true;
};

} // namespace huebench
