/*
 * Shows gradient stops as lines on a bar and edits them with the mouse. Offsets from 0 to 1 and
 * pixels along the bar are converted by position_of and offset_at, for either orientation. stops_
 * stays sorted by offset, which color_at relies on; selected is an index into it, so code that
 * reorders or removes stops must set the index again. Edits by the user end in stopsChanged, while
 * setStops emits nothing.
 */
#include "huebench/gradient_editor.hpp"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "huebench/color_dialog.hpp"
#include "huebench/color_preview.hpp"

namespace huebench {

namespace {
/// How near, in pixels, a click must be to a stop to pick it.
constexpr double pick_distance = 5;
// Room at both ends, so the line of a stop at 0 or 1 is not cut off.
constexpr int bar_margin = 4;
} // namespace

GradientEditor::GradientEditor(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    stops_ = {{0, Qt::black}, {1, Qt::white}};
    setMinimumSize(32, 16);
}

QSize GradientEditor::sizeHint() const
{
    return orientation_ == Qt::Horizontal ? QSize(128, 24) : QSize(24, 128);
}

void GradientEditor::setStops(const QGradientStops& stops)
{
    stops_ = stops;
    sort_stops();
    // An old index could point past the new list; -1 also halts a drag in progress.
    selected = -1;
    update();
}

void GradientEditor::setOrientation(Qt::Orientation orientation)
{
    orientation_ = orientation;
    updateGeometry();
    update();
}

void GradientEditor::sort_stops()
{
    // Stable, so two stops at one offset, which make a hard edge, keep the order of their colours.
    std::stable_sort(stops_.begin(), stops_.end(), [](const QGradientStop& a, const QGradientStop& b) {
        return a.first < b.first;
    });
}

double GradientEditor::position_of(double offset) const
{
    const double span = (orientation_ == Qt::Horizontal ? width() : height()) - 2 * bar_margin;
    // A width of 128 leaves a span of 120: offset 0.5 is at 4 + 60 = 64, and offset_at turns 64
    // back into 0.5.
    return bar_margin + offset * span;
}

double GradientEditor::offset_at(const QPointF& point) const
{
    const double span = (orientation_ == Qt::Horizontal ? width() : height()) - 2 * bar_margin;
    const double along = (orientation_ == Qt::Horizontal ? point.x() : point.y()) - bar_margin;
    // A bar no longer than its margins has no span to divide by.
    return span <= 0 ? 0 : std::clamp(along / span, 0., 1.);
}

int GradientEditor::stop_at(const QPointF& point) const
{
    const double along = orientation_ == Qt::Horizontal ? point.x() : point.y();
    int best = -1;
    double best_distance = pick_distance;
    for ( int i = 0; i < stops_.size(); i++ )
    {
        const double distance = std::abs(position_of(stops_[i].first) - along);
        // With <= the later of two equally near stops wins, which is also the one painted on top.
        if ( distance <= best_distance )
        {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

QColor GradientEditor::color_at(double offset) const
{
    if ( stops_.empty() )
        return Qt::black;
    if ( offset <= stops_.front().first )
        return stops_.front().second;
    for ( int i = 1; i < stops_.size(); i++ )
    {
        if ( offset <= stops_[i].first )
        {
            const auto& a = stops_[i - 1];
            const auto& b = stops_[i];
            // The loop has passed a, so a.first < offset <= b.first. From black at 0 to white at
            // 1, offset 0.25 gives f = 0.25 and a dark grey.
            const double f = b.first == a.first ? 0 : (offset - a.first) / (b.first - a.first);
            auto mix = [f](double x, double y) { return x + (y - x) * f; };
            return QColor::fromRgbF(mix(a.second.redF(), b.second.redF()), mix(a.second.greenF(), b.second.greenF()),
                                    mix(a.second.blueF(), b.second.blueF()), mix(a.second.alphaF(), b.second.alphaF()));
        }
    }
    return stops_.back().second;
}

void GradientEditor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect bar = rect().adjusted(bar_margin, bar_margin, -bar_margin, -bar_margin);
    QLinearGradient gradient(0, 0, orientation_ == Qt::Horizontal ? 1 : 0, orientation_ == Qt::Horizontal ? 0 : 1);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setStops(stops_);
    // A fully transparent colour leaves just the checkerboard, which then shows through
    // translucent stops.
    ColorPreview::paintSwatch(painter, bar, QColor(0, 0, 0, 0));
    painter.fillRect(bar, gradient);

    painter.setRenderHint(QPainter::Antialiasing);
    for ( int i = 0; i < stops_.size(); i++ )
    {
        const double at = position_of(stops_[i].first);
        const QLineF line = orientation_ == Qt::Horizontal ? QLineF(at, 0, at, height()) : QLineF(0, at, width(), at);
        painter.setPen(QPen(i == selected ? palette().color(QPalette::Highlight) : Qt::black, 3));
        painter.drawLine(line);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(line);
    }
}

void GradientEditor::mousePressEvent(QMouseEvent* event)
{
    const int index = stop_at(event->position());
    if ( event->button() == Qt::LeftButton )
    {
        selected = index;
        dragging = index != -1;
        update();
    }
    else if ( event->button() == Qt::RightButton && index != -1 && stops_.size() > 1 )
    {
        stops_.remove(index);
        selected = -1;
        update();
        Q_EMIT stopsChanged(stops_);
    }
}

void GradientEditor::mouseMoveEvent(QMouseEvent* event)
{
    if ( !dragging || selected < 0 )
        return;
    stops_[selected].first = offset_at(event->position());
    const QGradientStop moved = stops_[selected];
    sort_stops();
    // Sorting may have moved the stop past its neighbours: dragging the first of 0, 0.5 and 1 to
    // 0.7 makes it index 1, and the drag must follow it.
    selected = int(std::find(stops_.begin(), stops_.end(), moved) - stops_.begin());
    update();
    Q_EMIT stopsChanged(stops_);
}

void GradientEditor::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
}

void GradientEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if ( event->button() != Qt::LeftButton )
        return;
    const int index = stop_at(event->position());
    if ( index == -1 )
    {
        const double offset = offset_at(event->position());
        // The new stop takes the colour mixed from its neighbours, so the bar looks much the same
        // until the stop is moved or recoloured.
        stops_.push_back({offset, color_at(offset)});
        sort_stops();
        selected = int(std::find_if(stops_.begin(), stops_.end(), [offset](const QGradientStop& stop) {
                           return stop.first == offset;
                       }) - stops_.begin());
        update();
        Q_EMIT stopsChanged(stops_);
        return;
    }
    ColorDialog dialog(this);
    dialog.setColor(stops_[index].second);
    // exec blocks until the dialog closes; cancelling keeps the stop's colour and emits nothing.
    if ( dialog.exec() != QDialog::Accepted )
        return;
    const QColor color = dialog.color();
    stops_[index].second = color;
    update();
    Q_EMIT stopsChanged(stops_);
}

} // namespace huebench
