/*
 * Paints a slider whose groove is a colour gradient and turns mouse positions into values, in
 * place of the style's own slider drawing and hit testing. Painting maps the value to an offset
 * along the groove, and value_at() does the reverse for press, move and release, so both must use
 * the same groove rectangle. The hue variant only swaps the range and rebuilds the gradient when
 * its saturation or value changes.
 */
#include "huebench/gradient_slider.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "huebench/color_preview.hpp"

namespace huebench {

namespace {
/// Hue stops of the hue groove: enough that the colour between two of them looks right.
constexpr int hue_stops = 7;
constexpr int groove_height = 16;
constexpr int handle_width = 6;
} // namespace

GradientSlider::GradientSlider(QWidget* parent) : GradientSlider(Qt::Horizontal, parent) {}

GradientSlider::GradientSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    setRange(0, 255);
    colors_ = {Qt::black, Qt::white};
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void GradientSlider::setColors(const QVector<QColor>& colors)
{
    colors_ = colors;
    update();
}

QSize GradientSlider::sizeHint() const
{
    return orientation() == Qt::Horizontal ? QSize(128, groove_height + 4) : QSize(groove_height + 4, 128);
}

void GradientSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The groove is inset by half a handle, so the handle stays inside at both ends. At width 128
    // it starts at 3 and is 122 wide, and the handle's left edge runs from 0 to 122. value_at()
    // repeats this rectangle and has to change with it.
    const QRect groove = rect().adjusted(handle_width / 2, 2, -handle_width / 2, -2);
    const bool horizontal = orientation() == Qt::Horizontal;

    QLinearGradient gradient(groove.topLeft(), horizontal ? groove.topRight() : groove.bottomLeft());
    const int n = int(colors_.size());
    // Colours are spread evenly: three of them sit at 0, 0.5 and 1. A single one goes to 0, which
    // avoids dividing by zero.
    for ( int i = 0; i < n; i++ )
        gradient.setColorAt(n == 1 ? 0 : double(i) / (n - 1), colors_[i]);
    // The checkerboard shows through translucent ends.
    ColorPreview::paintSwatch(painter, groove, QColor(0, 0, 0, 0));
    painter.fillRect(groove, gradient);

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = groove;
    frame.lineWidth = 1;
    frame.frameShape = QFrame::StyledPanel;
    style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);

    const int span = horizontal ? groove.width() : groove.height();
    // An empty range puts the handle at the start instead of dividing by zero.
    const double fraction = maximum() == minimum() ? 0 : double(value() - minimum()) / (maximum() - minimum());
    const int offset = int(fraction * span);
    QRect handle = horizontal ? QRect(groove.left() + offset - handle_width / 2, 0, handle_width, height())
                              : QRect(0, groove.top() + offset - handle_width / 2, width(), handle_width);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(palette().color(QPalette::Window));
    painter.drawRect(handle.adjusted(0, 0, -1, -1));
    if ( hasFocus() )
    {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(handle.adjusted(1, 1, -2, -2));
    }
}

int GradientSlider::value_at(const QPointF& position) const
{
    const QRect groove = rect().adjusted(handle_width / 2, 2, -handle_width / 2, -2);
    const bool horizontal = orientation() == Qt::Horizontal;
    const double span = horizontal ? groove.width() : groove.height();
    const double along = horizontal ? position.x() - groove.left() : position.y() - groove.top();
    // Positions beyond the groove clamp to its ends, so a drag may leave the widget. With width
    // 128 and range 0 to 255, x = 64 lies 61 of 122 along, and 127.5 rounds to 128.
    const double fraction = span <= 0 ? 0 : std::clamp(along / span, 0., 1.);
    return minimum() + qRound(fraction * (maximum() - minimum()));
}

void GradientSlider::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton )
        return QSlider::mousePressEvent(event);
    // Marked as down before the value changes, so the jump to the pressed point already counts as
    // a drag and mouseMoveEvent() takes over from here.
    setSliderDown(true);
    setValue(value_at(event->position()));
    event->accept();
}

void GradientSlider::mouseMoveEvent(QMouseEvent* event)
{
    if ( !isSliderDown() )
        return QSlider::mouseMoveEvent(event);
    setValue(value_at(event->position()));
    event->accept();
}

void GradientSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton || !isSliderDown() )
        return QSlider::mouseReleaseEvent(event);
    // The last value is set before the release is signalled, so listeners of sliderReleased read
    // the final one.
    setValue(value_at(event->position()));
    // Emits sliderReleased, which ends the edit.
    setSliderDown(false);
    event->accept();
}

HueSlider::HueSlider(QWidget* parent) : HueSlider(Qt::Horizontal, parent) {}

HueSlider::HueSlider(Qt::Orientation orientation, QWidget* parent) : GradientSlider(orientation, parent)
{
    // Replaces the 0 to 255 set by the base constructor.
    setRange(0, 359);
    update_colors();
}

void HueSlider::setColorSaturation(qreal saturation)
{
    saturation_ = std::clamp(saturation, 0., 1.);
    update_colors();
}

void HueSlider::setColorValue(qreal value)
{
    value_ = std::clamp(value, 0., 1.);
    update_colors();
}

void HueSlider::update_colors()
{
    // Stops lie 60 degrees apart, where only one RGB channel changes from one to the next, so
    // linear blending hits the hues between. The last is held at 0.9999, just short of the full
    // turn.
    QVector<QColor> colors;
    for ( int i = 0; i < hue_stops; i++ )
        colors.push_back(QColor::fromHsvF(std::min(0.9999, double(i) / (hue_stops - 1)), saturation_, value_));
    setColors(colors);
}

} // namespace huebench
