/*
 * Draws a two-dimensional colour field in which position sets two HSV components while the third
 * stays as held. The HSV triple and the alpha are the only stored colour, and every QColor handed
 * out is computed from them. Mouse events go through drag_to, which stores the components under
 * the pointer and emits the signals, while setColor fills the same triple from outside. The
 * rendered field is cached as an image that the setters, drags and resizes discard and the next
 * paint rebuilds.
 */
#include "huebench/color_2d_slider.hpp"

#include <algorithm>
#include <array>

#include <QMouseEvent>
#include <QPainter>

#include "huebench/selector_marker.hpp"

namespace huebench {

class Color2DSlider::Private
{
public:
    explicit Private(Color2DSlider* slider) : slider(slider) {}

    QColor make_color(const std::array<double, 3>& hsv) const
    {
        // components_at yields a hue of exactly 1 at the far end of a hue axis, so the cap keeps
        // it just short of a full turn.
        return QColor::fromHsvF(std::min(hsv[Hue], 0.9999), hsv[Saturation], hsv[Value], alpha).toRgb();
    }

    /// The components at a point: the held one as it is, the two shown from the position.
    std::array<double, 3> components_at(const QPointF& point) const
    {
        // In a 101 by 101 widget the point (25, 25) gives 0.25 for x and 0.75 for y, as y grows
        // upwards. The divisor is at least 1, so a one-pixel side cannot divide by zero, and the
        // clamp holds drags that leave the widget at its edge.
        std::array<double, 3> result = hsv;
        const double w = std::max(1, slider->width() - 1);
        const double h = std::max(1, slider->height() - 1);
        result[x] = std::clamp(point.x() / w, 0., 1.);
        result[y] = std::clamp(1 - point.y() / h, 0., 1.);
        return result;
    }

    void render()
    {
        const QSize size = slider->size().expandedTo({1, 1});
        image = QImage(size, QImage::Format_RGB32);
        for ( int row = 0; row < size.height(); row++ )
        {
            auto line = reinterpret_cast<QRgb*>(image.scanLine(row));
            for ( int column = 0; column < size.width(); column++ )
                line[column] = make_color(components_at(QPointF(column, row))).rgb();
        }
    }

    void drag_to(const QPointF& point)
    {
        // Stored directly, not through setColor, so the hue survives a drag through grey or black.
        // The signals come last, when color() already returns the new value.
        hsv = components_at(point);
        image = QImage();
        slider->update();
        const QColor picked = make_color(hsv);
        Q_EMIT slider->colorChanged(picked);
        Q_EMIT slider->colorSelected(picked);
    }

    Color2DSlider* slider;
    std::array<double, 3> hsv{0, 1, 1};
    double alpha = 1;
    Component x = Saturation;
    Component y = Value;
    bool dragging = false;
    QImage image;
};

Color2DSlider::Color2DSlider(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    setMinimumSize(32, 32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

Color2DSlider::~Color2DSlider() = default;

QColor Color2DSlider::color() const
{
    return d->make_color(d->hsv);
}

Color2DSlider::Component Color2DSlider::componentX() const
{
    return d->x;
}

Color2DSlider::Component Color2DSlider::componentY() const
{
    return d->y;
}

QColor Color2DSlider::colorAt(const QPointF& point) const
{
    return d->make_color(d->components_at(point));
}

QSize Color2DSlider::sizeHint() const
{
    return {128, 128};
}

void Color2DSlider::setColor(const QColor& color)
{
    // An equal colour emits nothing, which keeps two connected widgets from echoing it back and
    // forth.
    if ( color == this->color() )
        return;
    const QColor hsv = color.toHsv();
    // A grey has no hue, a black no saturation: they keep the ones shown.
    if ( hsv.hsvHueF() >= 0 )
        d->hsv[Hue] = hsv.hsvHueF();
    if ( hsv.valueF() > 0 )
        d->hsv[Saturation] = hsv.hsvSaturationF();
    d->hsv[Value] = hsv.valueF();
    d->alpha = hsv.alphaF();
    d->image = QImage();
    update();
    Q_EMIT colorChanged(this->color());
}

void Color2DSlider::setComponentX(Component component)
{
    d->x = component;
    d->image = QImage();
    update();
}

void Color2DSlider::setComponentY(Component component)
{
    d->y = component;
    d->image = QImage();
    update();
}

void Color2DSlider::paintEvent(QPaintEvent*)
{
    // A discarded image is null and has size 0 by 0, so this one test covers both invalidation and
    // a changed size.
    if ( d->image.size() != size() )
        d->render();
    QPainter painter(this);
    painter.drawImage(0, 0, d->image);
    // The inverse of components_at: 0.25 across 101 pixels lands on 25.
    const QPointF marker(d->hsv[d->x] * (width() - 1), (1 - d->hsv[d->y]) * (height() - 1));
    painter.setRenderHint(QPainter::Antialiasing);
    draw_selector_marker(painter, marker);
}

void Color2DSlider::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton )
        return QWidget::mousePressEvent(event);
    d->dragging = true;
    d->drag_to(event->position());
}

void Color2DSlider::mouseMoveEvent(QMouseEvent* event)
{
    if ( d->dragging )
        d->drag_to(event->position());
}

void Color2DSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if ( !d->dragging || event->button() != Qt::LeftButton )
        return QWidget::mouseReleaseEvent(event);
    // The release point counts as a last pick, so editingFinished follows the final colour.
    d->drag_to(event->position());
    d->dragging = false;
    Q_EMIT editingFinished();
}

void Color2DSlider::resizeEvent(QResizeEvent* event)
{
    d->image = QImage();
    QWidget::resizeEvent(event);
}

} // namespace huebench
