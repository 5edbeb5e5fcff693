/*
 * Shows the document scene through a QGraphicsView and keeps its own record of zoom and rotation
 * beside the view's transform. Zoom steps end in zoom_view_anchor, which scales about a scene
 * point, grows the scene rect, updates the zoom and emits it; rotation works in a similar way.
 * Middle-button drags, the wheel and two-finger touch drive these, while other mouse and key input
 * goes to the active tool as a record built by Private. A fitted view is fitted again on resize
 * until a pan, zoom, rotation or flip clears fit_on_resize.
 */
#include "gui/widgets/canvas.hpp"

#include <cmath>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/tool.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::gui {

namespace {

// Lower limit of the zoom factor, 1%. It also keeps the zoom above zero, which set_zoom divides
// by.
constexpr double min_zoom = 0.01;

// Brings an angle into the range from 0 up to but not including a whole turn. fmod keeps the sign,
// so -π/2 stays negative until the turn is added and gives 3π/2.
double reduce_angle(double radians)
{
    double angle = std::fmod(radians, 2 * M_PI);
    if ( angle < 0 )
        angle += 2 * M_PI;
    // fmod of a value just below a whole turn can round up to it.
    if ( angle >= 2 * M_PI )
        angle = 0;
    return angle;
}

const QString asset_mime_type = QStringLiteral("application/x.orvanth-asset-uuid");

} // namespace

class Canvas::Private
{
public:
    enum DragMode
    {
        None = 0,
        Pan = 1,
        Zoom = 2,
        Rotate = 3,
    };

    explicit Private(Canvas* view) : view(view) {}

    // QGraphicsView can only scroll inside its scene rect, so the rect must grow before the view
    // can move further. margin is in view pixels, taken on each side; the rect only ever grows
    // here.
    void expand_scene_rect(double margin)
    {
        int m = int(std::round(margin));
        QRectF visible = QRectF(view->mapToScene(QPoint(-m, -m)),
                                view->mapToScene(QPoint(view->width() + m, view->height() + m))).normalized();
        QRectF current = view->sceneRect();
        if ( !current.contains(visible) )
            view->setSceneRect(current.united(visible));
    }

    double larger_side() const
    {
        return std::max(view->width(), view->height());
    }

    // The scene point under the cursor, or the one at the middle of the view when the cursor is
    // elsewhere, for example on a zoom button.
    QPointF anchor_point() const
    {
        QPoint cursor = view->mapFromGlobal(QCursor::pos());
        if ( view->rect().contains(cursor) )
            return view->mapToScene(cursor);
        return view->mapToScene(QPoint(view->width() / 2, view->height() / 2));
    }

    template<class EventRecord>
    EventRecord record() const
    {
        EventRecord event;
        event.view = view;
        event.scene = view->document_scene();
        event.window = tool_target;
        return event;
    }

    // Combines the event with the stored press and previous points. The record points to Qt's
    // event and is only good while the handler runs.
    tools::MouseEvent mouse_event(const QMouseEvent* event) const
    {
        auto record = this->record<tools::MouseEvent>();
        record.event = event;
        record.pos = view->mapToScene(event->position().toPoint());
        record.press_button = press_button;
        record.press_scene_pos = press_scene_point;
        record.press_screen_pos = press_screen_point;
        record.last_pos = last_scene_point;
        record.last_screen_pos = last_screen_point;
        return record;
    }

    QPointF touch_scene_pos(const QPointF& viewport_pos) const
    {
        return view->mapToScene(viewport_pos.toPoint());
    }

    Canvas* view;
    // Kept in step with the scale in the view's transform; code that scales must update both.
    double zoom = 1;
    // Radians, from 0 to below 2π; a flip leaves it unchanged.
    double rotation = 0;
    // QPointer turns null if the tool is destroyed, so the handlers' null checks hold then too.
    QPointer<tools::Tool> tool;
    SelectionManager* tool_target = nullptr;
    int drag_mode = None;
    QPoint last_view_point;
    QPoint last_screen_point;
    QPointF last_scene_point;
    // Kept from the press because Qt reports NoButton as the button of a move event.
    Qt::MouseButton press_button = Qt::NoButton;
    QPoint press_screen_point;
    QPointF press_scene_point;
    QPoint drag_start;
    QPointF anchor;
    double zoom_at_drag_start = 1;
    bool fit_on_resize = true;
    QPainterPath corner_mask;
    QPainterPath border;
    double touch_zoom_base = 1;
    std::vector<QMetaObject::Connection> tool_connections;
    std::unique_ptr<graphics::DocumentScene> own_scene = std::make_unique<graphics::DocumentScene>();
    QMetaObject::Connection scene_background;
};

Canvas::Canvas(QWidget* parent) : QGraphicsView(parent), d(std::make_unique<Private>(this))
{
    setMouseTracking(true);
    setRenderHint(QPainter::Antialiasing);
    // The zoom and rotation code picks its own fixed point; Qt's anchors would move the view on
    // top of that.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameStyle(QFrame::NoFrame);
    setAcceptDrops(true);
    setScene(d->own_scene.get());
    connect(d->own_scene.get(), &graphics::DocumentScene::drawing_background, this, &Canvas::drawing_background);
    // The scene's background covers every pixel of the view: filling the view first was
    // a whole pass over a large view for nothing.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

Canvas::~Canvas()
{
    // Detaches the scene while the canvas is whole: d, which owns own_scene, is destroyed before
    // the QGraphicsView base.
    setScene(nullptr);
}

graphics::DocumentScene* Canvas::document_scene() const
{
    return qobject_cast<graphics::DocumentScene*>(scene());
}

void Canvas::set_composition(model::Composition* composition)
{
    auto scene = document_scene();
    if ( !scene )
        return;
    model::Document* document = composition ? composition->document() : nullptr;
    // Another composition of the same document keeps the scene's document; a null document is
    // passed on each time. The document goes in before the composition that belongs to it.
    if ( scene->document() != document || !document )
        scene->set_document(document);
    scene->set_composition(composition);
    viewport()->update();
}

model::Composition* Canvas::composition() const
{
    auto scene = document_scene();
    return scene ? scene->composition() : nullptr;
}

void Canvas::set_active_tool(tools::Tool* tool)
{
    // The old tool is told before its connections go. The records hold the tool target of this
    // moment, so a target set later isn't seen by enable_event.
    if ( d->tool )
    {
        d->tool->disable_event(d->record<tools::Event>());
        for ( const auto& connection : d->tool_connections )
            disconnect(connection);
        d->tool_connections.clear();
    }
    d->tool = tool;
    if ( !tool )
        return;
    tool->enable_event(d->record<tools::Event>());
    d->tool_connections.push_back(connect(tool, &tools::Tool::cursor_changed, this, [this](const QCursor& cursor) {
        setCursor(cursor);
    }));
    // A middle-button drag keeps its own cursor; the release then sets the tool's.
    if ( d->drag_mode == Private::None )
        setCursor(tool->cursor());
}

void Canvas::set_tool_target(SelectionManager* target)
{
    d->tool_target = target;
}

double Canvas::get_zoom_factor() const
{
    return d->zoom;
}

// Moves the transform only, leaving fit_on_resize and the scene rect to the caller. delta is in
// scene units: at zoom 2 a delta of 10 shifts the transform by 20 pixels.
void Canvas::translate(const QPointF& delta)
{
    QGraphicsView::translate(delta.x(), delta.y());
}

void Canvas::translate_view(QPointF delta)
{
    translate(delta);
    d->fit_on_resize = false;
    d->expand_scene_rect(10);
}

// Moving the origin to the anchor, turning and moving back keeps that scene point in place. A
// rotation of 6 turned by 0.5 makes 6.5, stored and emitted as about 0.217.
void Canvas::do_rotate(double radians, const QPointF& anchor)
{
    QGraphicsView::translate(anchor.x(), anchor.y());
    rotate(qRadiansToDegrees(radians));
    QGraphicsView::translate(-anchor.x(), -anchor.y());
    d->expand_scene_rect(10);
    d->rotation = reduce_angle(d->rotation + radians);
    d->fit_on_resize = false;
    Q_EMIT rotated(d->rotation);
}

void Canvas::zoom_view_anchor(double factor, QPointF anchor)
{
    // Refuses the step without a signal: at zoom 0.012 a factor of 0.8 would give 0.0096. There is
    // no upper limit.
    if ( factor * d->zoom < min_zoom )
        return;
    d->expand_scene_rect(10);
    QGraphicsView::translate(anchor.x(), anchor.y());
    scale(factor, factor);
    QGraphicsView::translate(-anchor.x(), -anchor.y());
    d->expand_scene_rect(0);
    d->zoom *= factor;
    d->fit_on_resize = false;
    Q_EMIT zoomed(d->zoom);
}

void Canvas::zoom_view(double factor)
{
    d->expand_scene_rect(d->larger_side());
    zoom_view_anchor(factor, d->anchor_point());
}

void Canvas::zoom_in()
{
    zoom_view(1.25);
}

void Canvas::zoom_out()
{
    zoom_view(0.8);
}

// factor is the absolute zoom wanted; zoom_view_anchor takes a relative one, so going from 2 to
// 0.5 passes 0.25.
void Canvas::set_zoom(double factor)
{
    if ( factor < min_zoom )
        return;
    zoom_view_anchor(factor / d->zoom, d->anchor_point());
}

void Canvas::set_zoom_anchor(double factor, QPointF anchor)
{
    if ( factor < min_zoom )
        return;
    zoom_view_anchor(factor / d->zoom, anchor);
}

void Canvas::reset_zoom()
{
    set_zoom(1);
}

void Canvas::set_rotation(double radians)
{
    QPointF anchor = d->anchor_point();
    double delta = radians - d->rotation;
    QGraphicsView::translate(anchor.x(), anchor.y());
    rotate(qRadiansToDegrees(delta));
    QGraphicsView::translate(-anchor.x(), -anchor.y());
    d->expand_scene_rect(10);
    d->rotation = reduce_angle(radians);
    d->fit_on_resize = false;
    Q_EMIT rotated(d->rotation);
}

void Canvas::reset_rotation()
{
    set_rotation(0);
}

// Mirrors left to right as seen on screen, whatever the rotation: the turn is undone, the x axis
// flipped and the turn put back. Zoom and rotation keep their values, and a second flip about the
// same point restores the view.
void Canvas::flip_horizontal()
{
    QPointF centre = mapToScene(QPoint(width() / 2, height() / 2));
    double degrees = qRadiansToDegrees(d->rotation);
    QGraphicsView::translate(centre.x(), centre.y());
    rotate(-degrees);
    scale(-1, 1);
    rotate(degrees);
    QGraphicsView::translate(-centre.x(), -centre.y());
    d->fit_on_resize = false;
}

void Canvas::view_fit()
{
    resetTransform();
    d->zoom = 1;
    d->rotation = 0;
    Q_EMIT rotated(0);

    model::Composition* comp = d->tool_target ? d->tool_target->current_composition() : composition();
    // The limit of -63 keeps the divisors below at 1 or more.
    if ( !comp || comp->width.get() < -63 || comp->height.get() < -63 || width() < 1 || height() < 1 )
    {
        Q_EMIT zoomed(1);
    }
    else
    {
        d->expand_scene_rect(3 * d->larger_side());
        // 64 extra units leave a margin of 32 on each side. A 936 by 936 composition in a 1000 by
        // 400 view gives min(1, 0.4) = 0.4.
        double factor = std::min(width() / (comp->width.get() + 64.0), height() / (comp->height.get() + 64.0));
        zoom_view_anchor(factor, QPointF(0, 0));
        centerOn(QPointF((comp->width.get() - 1) / 2, (comp->height.get() - 1) / 2));
    }
    // Set last, because zoom_view_anchor clears it.
    d->fit_on_resize = true;
}

bool Canvas::event(QEvent* event)
{
    if ( event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut )
        viewport()->update();
    return QGraphicsView::event(event);
}

void Canvas::mousePressEvent(QMouseEvent* event)
{
    QPoint view_pos = event->position().toPoint();
    // Recorded before the tool is called, so on a press the last and the press points equal the
    // current one.
    d->press_button = event->button();
    d->press_scene_point = mapToScene(view_pos);
    d->press_screen_point = event->globalPosition().toPoint();
    d->last_view_point = view_pos;
    d->last_scene_point = d->press_scene_point;
    d->last_screen_point = d->press_screen_point;

    if ( event->button() == Qt::MiddleButton )
    {
        if ( event->modifiers() & Qt::ControlModifier )
        {
            d->drag_mode = Private::Zoom;
            setCursor(Qt::SizeAllCursor);
            d->drag_start = view_pos;
            d->zoom_at_drag_start = d->zoom;
            d->anchor = d->press_scene_point;
        }
        else if ( event->modifiers() & Qt::ShiftModifier )
        {
            d->drag_mode = Private::Rotate;
            setCursor(Qt::SizeAllCursor);
            d->drag_start = view_pos;
            d->anchor = d->press_scene_point;
            d->expand_scene_rect(3 * d->larger_side());
        }
        else
        {
            d->drag_mode = Private::Pan;
            setCursor(Qt::ClosedHandCursor);
            d->anchor = d->press_scene_point;
        }
    }
    else if ( d->tool )
    {
        d->tool->mouse_press(d->mouse_event(event));
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* event)
{
    QPoint view_pos = event->position().toPoint();
    QPointF scene_pos = mapToScene(view_pos);
    Q_EMIT mouse_moved(scene_pos);

    if ( event->buttons() & Qt::MiddleButton )
    {
        if ( d->drag_mode == Private::Pan )
        {
            // Brings the pressed scene point back under the pointer, so the anchor stays valid for
            // the next move and needs no update.
            translate(scene_pos - d->anchor);
            d->fit_on_resize = false;
            d->expand_scene_rect(10);
        }
        else if ( d->drag_mode == Private::Zoom )
        {
            // Dragging 256 pixels down multiplies the starting zoom by 5, the same way up divides
            // it by 5. Working from the start keeps the steps from adding up errors.
            double new_zoom = std::pow(5.0, (view_pos.y() - d->drag_start.y()) / 256.0) * d->zoom_at_drag_start;
            if ( new_zoom >= min_zoom )
                zoom_view_anchor(new_zoom / d->zoom, d->anchor);
        }
        else if ( d->drag_mode == Private::Rotate )
        {
            QPointF offset = view_pos - d->drag_start;
            // Close to the pivot a pixel swings the angle wildly, so 4 pixels or less turn
            // nothing.
            if ( std::hypot(offset.x(), offset.y()) > 4 )
            {
                QPointF previous = d->last_view_point - d->drag_start;
                // A jump across the atan2 seam doesn't show: from 179° to -179° the step is -358°,
                // the same turn as 2°.
                double step = std::atan2(offset.y(), offset.x()) - std::atan2(previous.y(), previous.x());
                do_rotate(step, d->anchor);
            }
        }
    }
    else if ( d->tool )
    {
        d->tool->mouse_move(d->mouse_event(event));
    }

    d->last_view_point = view_pos;
    // Mapped again because the drag may have changed the transform since scene_pos was taken.
    d->last_scene_point = mapToScene(view_pos);
    d->last_screen_point = event->globalPosition().toPoint();
    viewport()->update();
}

void Canvas::mouseReleaseEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::MiddleButton )
        d->drag_mode = Private::None;
    else if ( d->tool )
        d->tool->mouse_release(d->mouse_event(event));

    // Cleared after the tool's release call, whose record still carries the button.
    d->press_button = Qt::NoButton;
    if ( d->tool )
        setCursor(d->tool->cursor());
    else
        unsetCursor();
}

void Canvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    if ( d->tool )
        d->tool->mouse_double_click(d->mouse_event(event));
}

void Canvas::wheelEvent(QWheelEvent* event)
{
    int delta = event->angleDelta().y();
    // Touchpads send purely horizontal steps while scrolling sideways: those are no zoom request.
    if ( delta == 0 )
        return;
    d->expand_scene_rect(d->larger_side());
    zoom_view_anchor(delta < 0 ? 0.8 : 1.25, mapToScene(event->position().toPoint()));
}

void Canvas::keyPressEvent(QKeyEvent* event)
{
    if ( !d->tool )
        return;
    auto record = d->record<tools::KeyEvent>();
    record.event = event;
    d->tool->key_press(record);
}

void Canvas::keyReleaseEvent(QKeyEvent* event)
{
    if ( !d->tool )
        return;
    auto record = d->record<tools::KeyEvent>();
    record.event = event;
    d->tool->key_release(record);
}

void Canvas::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);

    QPainter painter(viewport());
    painter.setRenderHints(renderHints());
    if ( d->drag_mode == Private::Zoom || d->drag_mode == Private::Rotate )
    {
        QPoint cursor = mapFromGlobal(QCursor::pos());
        painter.setPen(QPen(QColor(150, 150, 150), 3, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(cursor, d->drag_start);
        painter.setPen(QPen(QColor(50, 50, 50), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLine(cursor, d->drag_start);
    }
    else if ( d->tool )
    {
        auto record = d->record<tools::PaintEvent>();
        record.painter = &painter;
        record.palette = palette();
        d->tool->paint(record);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().brush(QPalette::Window));
    painter.drawPath(d->corner_mask);

    QColor border_color;
    auto scene = document_scene();
    if ( scene && scene->document() && scene->document()->record_to_keyframe() )
    {
        if ( hasFocus() )
        {
            border_color = Qt::red;
        }
        else
        {
            QColor mid = palette().color(QPalette::Mid);
            // Three parts Mid to one part red: a grey of 0.6 gives red 0.7 and green and blue
            // 0.45.
            border_color = QColor::fromRgbF(mid.redF() * 0.75f + 0.25f, mid.greenF() * 0.75f, mid.blueF() * 0.75f,
                                            mid.alphaF() * 0.75f + 0.25f);
        }
    }
    else
    {
        border_color = palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border_color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawPath(d->border);
    // Ended first, so a receiver of frame_painted finds no painter active on the viewport.
    painter.end();

    Q_EMIT frame_painted();
}

void Canvas::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if ( d->fit_on_resize )
        view_fit();

    QSize size = viewport()->size();
    QPainterPath border;
    border.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 4, 4);
    d->border = border.toReversed();
    QPainterPath mask;
    // With the odd-even rule the overlap of rectangle and rounded border cancels out, leaving just
    // the four corners to fill.
    mask.setFillRule(Qt::OddEvenFill);
    mask.addRect(QRectF(0, 0, size.width(), size.height()));
    mask.addPath(d->border);
    d->corner_mask = mask;
}

void Canvas::dragEnterEvent(QDragEnterEvent* event)
{
    // Only assets are dropped here; files go on to the window, which opens them.
    if ( event->mimeData()->hasFormat(asset_mime_type) )
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas::dragMoveEvent(QDragMoveEvent* event)
{
    if ( event->mimeData()->hasFormat(asset_mime_type) )
        event->acceptProposedAction();
    else
        event->ignore();
}

void Canvas::dropEvent(QDropEvent* event)
{
    event->acceptProposedAction();
    Q_EMIT dropped(event->mimeData());
}

void Canvas::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if ( event->type() == QEvent::PaletteChange && scene() )
        scene()->setPalette(palette());
}

bool Canvas::viewportEvent(QEvent* event)
{
    auto type = event->type();
    if ( type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd )
        return QGraphicsView::viewportEvent(event);

    auto touch = static_cast<QTouchEvent*>(event);
    const auto& points = touch->points();
    if ( points.size() != 2 )
        return QGraphicsView::viewportEvent(event);

    const QEventPoint& p0 = points[0];
    const QEventPoint& p1 = points[1];
    // Each pinch scales the zoom it started from, whatever the wheel did since the last one.
    if ( type == QEvent::TouchBegin || p0.state() == QEventPoint::Pressed || p1.state() == QEventPoint::Pressed )
        d->touch_zoom_base = d->zoom;

    double d0 = QLineF(p0.pressPosition(), p1.pressPosition()).length();
    if ( d0 == 0 )
        return true;
    double current = QLineF(p0.position(), p1.position()).length();
    QPointF move0 = p0.position() - p0.pressPosition();
    QPointF move1 = p1.position() - p1.pressPosition();
    QPointF average = (move0 + move1) / 2;
    double moved = std::hypot(average.x(), average.y());

    // Whichever changed more wins, judged anew for each event: fingers pressed 100 pixels apart
    // and now 150, with their middle moved by 10, zoom since 50 is more than 10.
    if ( std::abs(current - d0) > moved )
    {
        QPointF centre = transform().inverted().map((p0.position() + p1.position()) / 2);
        // An absolute zoom from the pinch's start: 150 / 100 at a base of 2 asks for 3, and the
        // call below passes just the remaining ratio.
        double target = current / d0 * d->touch_zoom_base;
        if ( target >= min_zoom )
            zoom_view_anchor(target / d->zoom, centre);
    }
    else
    {
        QPointF step0 = d->touch_scene_pos(p0.position()) - d->touch_scene_pos(p0.lastPosition());
        QPointF step1 = d->touch_scene_pos(p1.position()) - d->touch_scene_pos(p1.lastPosition());
        translate((step0 + step1) / 2 / d->zoom);
        d->fit_on_resize = false;
        d->expand_scene_rect(10);
    }
    return true;
}

} // namespace orvanth::gui
