/*
 * Turns on QScroller for a scroll area's viewport and listens to that viewport's mouse events.
 * set_target installs this object as the event filter and keeps the scroller that setup_scroller
 * returns, which scroll_to uses later. eventFilter remembers each press and, at the release,
 * decides from the distance whether to emit clicked. Presses and releases both stop here, so the
 * viewport's own handlers do not receive them.
 */
#include "gui/widgets/scroll_area_event_filter.hpp"

#include <cmath>

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPointer>
#include <QScroller>

namespace orvanth::gui {

namespace {

/// Below this distance between press and release a drag counts as a click.
constexpr double click_distance = 5;

} // namespace

class ScrollAreaEventFilter::Private
{
public:
    // Becomes null by itself when the area is destroyed, which is what the destructor tests before
    // it touches the viewport.
    QPointer<QAbstractScrollArea> target;
    Qt::Orientations orientations;
    QPointF press_position;
    // Null until a first target is set. Qt owns the scroller, so it is not deleted here.
    QScroller* scroller = nullptr;
};

ScrollAreaEventFilter::ScrollAreaEventFilter(QAbstractScrollArea* target, Qt::Orientations orientations)
    : d(std::make_unique<Private>())
{
    // Has to come before set_target, which reads the orientations.
    d->orientations = orientations;
    set_target(target);
}

ScrollAreaEventFilter::~ScrollAreaEventFilter()
{
    // Gives back the gesture recognizer the grab registered, which Qt frees only then.
    if ( d->target )
        QScroller::ungrabGesture(d->target->viewport());
}

QAbstractScrollArea* ScrollAreaEventFilter::target() const
{
    return d->target;
}

void ScrollAreaEventFilter::set_target(QAbstractScrollArea* target)
{
    d->target = target;
    if ( !target )
        return;
    target->viewport()->installEventFilter(this);
    d->scroller = setup_scroller(target);
    if ( !(d->orientations & Qt::Horizontal) )
        d->scroller->setSnapPositionsX(QList<qreal>{0});
    if ( !(d->orientations & Qt::Vertical) )
        d->scroller->setSnapPositionsY(QList<qreal>{0});
}

QScroller* ScrollAreaEventFilter::setup_scroller(QAbstractScrollArea* area)
{
    area->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);

    QScroller* scroller = QScroller::scroller(area);
    // The properties come back as a copy: without the setScrollerProperties call below, the
    // scroller would keep its old values.
    QScrollerProperties properties = scroller->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::AxisLockThreshold, 0.66);
    properties.setScrollMetric(QScrollerProperties::ScrollingCurve, QEasingCurve(QEasingCurve::OutExpo));
    properties.setScrollMetric(QScrollerProperties::DecelerationFactor, 0.05);
    properties.setScrollMetric(QScrollerProperties::MaximumVelocity, 0.635);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.33);
    properties.setScrollMetric(QScrollerProperties::SnapPositionRatio, 0.93);
    properties.setScrollMetric(QScrollerProperties::DragStartDistance, 0.001);
    scroller->setScrollerProperties(properties);
    return scroller;
}

void ScrollAreaEventFilter::scroll_to(const QPointF& position)
{
    if ( d->scroller )
        d->scroller->scrollTo(position);
}

// Judges a click by distance alone; the button and the time held play no part. A press at (10, 10)
// released at (13, 13) moved about 4.24 pixels and is a click, while a release at (13, 14) moved
// exactly 5 and is not.
bool ScrollAreaEventFilter::eventFilter(QObject* object, QEvent* event)
{
    if ( event->type() == QEvent::MouseButtonPress )
    {
        d->press_position = static_cast<QMouseEvent*>(event)->position().toPoint();
        return true;
    }
    if ( event->type() == QEvent::MouseButtonRelease )
    {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QPointF delta = QPointF(position) - d->press_position;
        if ( std::hypot(delta.x(), delta.y()) < click_distance )
            Q_EMIT clicked(position);
        return true;
    }
    return QObject::eventFilter(object, event);
}

} // namespace orvanth::gui
