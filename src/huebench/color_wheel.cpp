/*
 * Draws a hue ring with a saturation and value selector inside it, and turns mouse drags into
 * colours. The state is a hue, two numbers read in the current colour space and an alpha;
 * make_color joins them and read_color splits a colour back into them. A press picks the ring or
 * the inner shape, and drag_to then updates the state, repaints and emits colorSelected until the
 * release. The inner shape is cached as an image: whatever changes the hue, space, shape, rotation
 * or size must clear it, and the next paintEvent renders it again.
 */
#include "huebench/color_wheel.hpp"

#include <array>
#include <cmath>

#include <QConicalGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "huebench/selector_marker.hpp"

namespace huebench {

namespace {
/// Width of the hue ring as a fraction of the wheel's radius.
constexpr double ring_fraction = 0.18;
} // namespace

class ColorWheel::Private
{
public:
    enum class Drag
    {
        None,
        Hue,
        Square,
    };

    explicit Private(ColorWheel* wheel) : wheel(wheel) {}

    // The spare pixel keeps the ring's smooth edge inside the widget: at 192 by 192 the radius is
    // 95, and the inner one 77.9.
    double outer_radius() const { return std::min(wheel->width(), wheel->height()) / 2.0 - 1; }
    double inner_radius() const { return outer_radius() * (1 - ring_fraction); }
    QPointF center() const { return QPointF(wheel->width() / 2.0, wheel->height() / 2.0); }
    /// The square inscribed in the ring.
    QRectF square() const
    {
        // Half the side of a square whose corners touch a circle is the radius over the root of
        // two; one pixel less leaves a gap. From 77.9 that is 55.1 - 1 = 54.1.
        const double half = inner_radius() / std::sqrt(2.0) - 1;
        return QRectF(center() - QPointF(half, half), QSizeF(2 * half, 2 * half));
    }

    /// The triangle's corners: the pure hue, white and black. A rotating triangle
    /// points its hue corner at the hue on the ring; a fixed one points it up.
    std::array<QPointF, 3> triangle() const
    {
        const double radius = inner_radius() - 1;
        const double angle = rotating ? hue * 2 * M_PI : M_PI / 2;
        std::array<QPointF, 3> corners;
        for ( int i = 0; i < 3; i++ )
        {
            // Corners follow anticlockwise, 120 degrees apart; the sine is negated because y grows
            // downwards. With the hue up, white lies lower left and black lower right.
            const double a = angle + i * 2 * M_PI / 3;
            corners[i] = center() + QPointF(std::cos(a) * radius, -std::sin(a) * radius);
        }
        return corners;
    }

    /// Saturation and value of HSV at @p point of the triangle, the point brought
    /// inside it first.
    std::pair<double, double> triangle_sv(const QPointF& point) const
    {
        const auto [h, w, b] = triangle();
        // wh and ww become the barycentric weights of the hue and white corners; black has the
        // rest, 1 - wh - ww.
        const double det = (w.y() - b.y()) * (h.x() - b.x()) + (b.x() - w.x()) * (h.y() - b.y());
        double wh = ((w.y() - b.y()) * (point.x() - b.x()) + (b.x() - w.x()) * (point.y() - b.y())) / det;
        double ww = ((b.y() - h.y()) * (point.x() - b.x()) + (h.x() - b.x()) * (point.y() - b.y())) / det;
        wh = std::max(0., wh);
        ww = std::max(0., ww);
        if ( wh + ww > 1 )
        {
            // Beyond the edge from hue to white, black's weight is negative. Scaling the others to
            // a sum of 1 puts the point on that edge: 0.9 and 0.3 become 0.75 and 0.25.
            const double total = wh + ww;
            wh /= total;
            ww /= total;
        }
        // Value is the share that is not black, and saturation the hue's part of that share:
        // halfway between hue and white gives s = 0.5 and v = 1. At the black corner v is 0, and
        // the test avoids dividing by it.
        const double v = wh + ww;
        return {v > 0 ? wh / v : 0., v};
    }

    /// Where HSV saturation @p s and value @p v lie in the triangle.
    QPointF triangle_point(double s, double v) const
    {
        const auto [h, w, b] = triangle();
        // Inverse of triangle_sv: v moves from black towards the edge between white and hue, and s
        // moves along that edge.
        return b + v * ((w - b) + s * (h - w));
    }

    bool in_triangle(const QPointF& point) const
    {
        QPolygonF polygon;
        for ( const QPointF& corner : triangle() )
            polygon << corner;
        return polygon.containsPoint(point, Qt::OddEvenFill);
    }

    /// The colour's saturation and value in HSV, whichever space the wheel edits.
    std::pair<double, double> hsv_sv() const
    {
        const QColor shown = make_color();
        return {shown.hsvSaturationF(), shown.valueF()};
    }

    void set_from_hsv(double s, double v)
    {
        const QColor picked = QColor::fromHsvF(hue, s, v);
        // Only saturation and value are converted; the hue stays as it is, because a grey pick
        // would have none to read back. Full s and v become saturation 1 and lightness 0.5 in HSL.
        sat = space == ColorHSL ? picked.hslSaturationF() : s;
        val = space == ColorHSL ? picked.lightnessF() : v;
    }

    void render_triangle()
    {
        const QRectF area = QRectF(center(), center()).adjusted(-inner_radius(), -inner_radius(), inner_radius(), inner_radius());
        const int size = std::max(1, int(std::ceil(area.width())));
        square_image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
        square_image.fill(Qt::transparent);
        for ( int y = 0; y < size; y++ )
        {
            auto line = reinterpret_cast<QRgb*>(square_image.scanLine(y));
            for ( int x = 0; x < size; x++ )
            {
                const QPointF point = area.topLeft() + QPointF(x + 0.5, y + 0.5);
                if ( !in_triangle(point) )
                    continue;
                const auto [s, v] = triangle_sv(point);
                // rgb() is fully opaque, so the value is also right as a premultiplied pixel; the
                // wheel's alpha does not show here.
                line[x] = QColor::fromHsvF(hue, s, v).rgb();
            }
        }
        image_origin = area.topLeft();
    }

    QColor make_color() const
    {
        QColor result = space == ColorHSL ? QColor::fromHslF(hue, sat, val, alpha) : QColor::fromHsvF(hue, sat, val, alpha);
        return result;
    }

    void read_color(const QColor& color)
    {
        alpha = color.alphaF();
        double h = space == ColorHSL ? color.hslHueF() : color.hsvHueF();
        // A grey has no hue of its own: it keeps the one shown.
        if ( h >= 0 )
            hue = h;
        sat = space == ColorHSL ? color.hslSaturationF() : color.hsvSaturationF();
        val = space == ColorHSL ? color.lightnessF() : color.valueF();
        square_image = QImage();
    }

    void render_square()
    {
        const QRectF area = square();
        const int size = std::max(1, int(area.width()));
        square_image = QImage(size, size, QImage::Format_RGB32);
        for ( int y = 0; y < size; y++ )
        {
            // The top row is exactly 1 and the bottom row 0; max keeps a one-pixel image from
            // dividing by zero.
            const double v = 1 - double(y) / std::max(1, size - 1);
            auto line = reinterpret_cast<QRgb*>(square_image.scanLine(y));
            for ( int x = 0; x < size; x++ )
            {
                const double s = double(x) / std::max(1, size - 1);
                line[x] = (space == ColorHSL ? QColor::fromHslF(hue, s, v) : QColor::fromHsvF(hue, s, v)).rgb();
            }
        }
    }

    void drag_to(const QPointF& position)
    {
        if ( drag == Drag::Hue )
        {
            QPointF delta = position - center();
            // atan2 yields -0.5 to 0.5 turns, and adding 1 to the negative ones gives 0 to 1:
            // straight down is -0.25 and becomes 0.75.
            double angle = std::atan2(-delta.y(), delta.x()) / (2 * M_PI);
            if ( angle < 0 )
                angle += 1;
            hue = std::min(angle, 0.9999);
            square_image = QImage();
        }
        else if ( drag == Drag::Square && shape == ShapeTriangle )
        {
            const auto [s, v] = triangle_sv(position);
            set_from_hsv(s, v);
        }
        else if ( drag == Drag::Square )
        {
            const QRectF area = square();
            sat = std::clamp((position.x() - area.left()) / area.width(), 0., 1.);
            val = std::clamp(1 - (position.y() - area.top()) / area.height(), 0., 1.);
        }
        wheel->update();
        Q_EMIT wheel->colorSelected(make_color());
    }

    ColorWheel* wheel;
    double hue = 0;
    // HSV saturation and value, or HSL saturation and lightness, as space says.
    double sat = 0;
    double val = 0;
    double alpha = 1;
    ColorSpace space = ColorHSV;
    SelectorShape shape = ShapeSquare;
    bool rotating = false;
    Drag drag = Drag::None;
    /// The square, or the triangle with its surroundings transparent, for the hue shown.
    QImage square_image;
    QPointF image_origin;
};

ColorWheel::ColorWheel(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>(this))
{
    setMinimumSize(64, 64);
}

ColorWheel::~ColorWheel() = default;

QColor ColorWheel::color() const
{
    return d->make_color();
}

ColorWheel::SelectorShape ColorWheel::selectorShape() const
{
    return d->shape;
}

ColorWheel::ColorSpace ColorWheel::colorSpace() const
{
    return d->space;
}

bool ColorWheel::rotatingSelector() const
{
    return d->rotating;
}

QSize ColorWheel::sizeHint() const
{
    return {192, 192};
}

void ColorWheel::setColor(const QColor& color)
{
    d->read_color(color);
    update();
}

void ColorWheel::setSelectorShape(int shape)
{
    d->shape = shape == ShapeTriangle ? ShapeTriangle : ShapeSquare;
    d->square_image = QImage();
    update();
}

void ColorWheel::setRotatingSelector(bool rotating)
{
    d->rotating = rotating;
    d->square_image = QImage();
    update();
}

void ColorWheel::setColorSpace(int space)
{
    // Taken before the space changes, since make_color reads sat and val by it. Full red is 1 and
    // 1 in HSV but 1 and 0.5 in HSL; 1 and 1 read as HSL would be white.
    const QColor shown = d->make_color();
    d->space = space == ColorHSL ? ColorHSL : ColorHSV;
    d->read_color(shown);
    update();
}

double ColorWheel::shownHue() const
{
    return d->hue;
}

QPointF ColorWheel::ringPoint(double hue) const
{
    const double angle = hue * 2 * M_PI;
    const double mid = (d->outer_radius() + d->inner_radius()) / 2;
    return d->center() + QPointF(std::cos(angle) * mid, -std::sin(angle) * mid);
}

void ColorWheel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF center = d->center();
    const double outer = d->outer_radius();
    const double inner = d->inner_radius();

    QConicalGradient ring(center, 0);
    // Stops a sixth of a turn apart hit red, yellow, green, cyan, blue, magenta and red again;
    // between two of them just one channel changes, so plain mixing gives the right hues.
    for ( int i = 0; i <= 6; i++ )
        ring.setColorAt(i / 6.0, QColor::fromHsvF(std::min(0.9999, i / 6.0), 1, 1));
    // Two ellipses in one path: the default odd-even fill leaves the inner one empty.
    QPainterPath ring_path;
    ring_path.addEllipse(center, outer, outer);
    ring_path.addEllipse(center, inner, inner);
    painter.fillPath(ring_path, ring);

    QPointF sv_point;
    if ( d->shape == ShapeTriangle )
    {
        if ( d->square_image.isNull() )
            d->render_triangle();
        painter.drawImage(d->image_origin, d->square_image);
        // The triangle is laid out in HSV, so HSL state is converted first; the square below uses
        // sat and val directly.
        const auto [s, v] = d->hsv_sv();
        sv_point = d->triangle_point(s, v);
    }
    else
    {
        if ( d->square_image.isNull() )
            d->render_square();
        const QRectF area = d->square();
        painter.drawImage(area, d->square_image);
        sv_point = QPointF(area.left() + d->sat * area.width(), area.top() + (1 - d->val) * area.height());
    }

    for ( const QPointF& point : {ringPoint(d->hue), sv_point} )
        draw_selector_marker(painter, point);
}

void ColorWheel::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton )
        return QWidget::mousePressEvent(event);
    const QPointF delta = event->position() - d->center();
    const double distance = std::hypot(delta.x(), delta.y());
    const bool inside = d->shape == ShapeTriangle ? d->in_triangle(event->position())
                                                   : d->square().contains(event->position());
    // The selector is tested first because its corners reach into the ring's tolerance: at 192 by
    // 192 a triangle corner lies 76.9 from the centre, while the ring accepts from 75.9.
    if ( inside )
        d->drag = Private::Drag::Square;
    else if ( distance <= d->outer_radius() && distance >= d->inner_radius() - 2 )
        d->drag = Private::Drag::Hue;
    else
        return;
    d->drag_to(event->position());
}

void ColorWheel::mouseMoveEvent(QMouseEvent* event)
{
    if ( d->drag != Private::Drag::None )
        d->drag_to(event->position());
}

void ColorWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if ( d->drag == Private::Drag::None || event->button() != Qt::LeftButton )
        return QWidget::mouseReleaseEvent(event);
    // The drag mode must still be set here, or drag_to would leave the state as it was;
    // editingFinished then follows the last colorSelected.
    d->drag_to(event->position());
    d->drag = Private::Drag::None;
    Q_EMIT editingFinished();
}

void ColorWheel::resizeEvent(QResizeEvent* event)
{
    d->square_image = QImage();
    QWidget::resizeEvent(event);
}

} // namespace huebench
