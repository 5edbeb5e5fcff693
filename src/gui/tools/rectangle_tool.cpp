/*
 * Turns a drag between two scene points into a rectangle shape. Drag steps and key presses
 * recompute the rectangle from p1, p2 and the modifiers held, painting shows it while dragging is
 * set, and completing the drag writes it into a new shape.
 */
#include "gui/tools/rectangle_tool.hpp"

#include <climits>
#include <cmath>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "gui/window/selection_manager.hpp"
#include "model/shapes/rect.hpp"

namespace orvanth::gui::tools {

Autoreg<RectangleTool> RectangleTool::autoreg{INT_MIN};

QString RectangleTool::id() const
{
    return QStringLiteral("draw-rect");
}

QIcon RectangleTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-rectangle"));
}

QString RectangleTool::name() const
{
    return QObject::tr("Rectangle");
}

QKeySequence RectangleTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F4"), QKeySequence::PortableText);
}

int RectangleTool::group() const
{
    return 2;
}

void RectangleTool::mouse_double_click(const MouseEvent&) {}

void RectangleTool::on_drag_start()
{
    rect = QRectF(p1, QSizeF(p2.x() - p1.x(), p2.y() - p1.y()));
}

void RectangleTool::update_rect(Qt::KeyboardModifiers modifiers)
{
    QPointF corner = p2;
    if ( modifiers & Qt::ControlModifier )
    {
        // The square grows along the larger movement, on the side the pointer went.
        QPointF delta = p2 - p1;
        double side = std::max(std::abs(delta.x()), std::abs(delta.y()));
        // From p1 (10, 10) to p2 (40, -10) the movement is (30, -20), so the side is 30 and the
        // corner (40, -20).
        corner = p1 + QPointF(std::copysign(side, delta.x()), std::copysign(side, delta.y()));
    }

    // Mirroring the corner through p1 makes p1 the centre: with p1 (10, 10) and corner (40, -20)
    // the opposite corner is (-20, 40).
    if ( modifiers & Qt::ShiftModifier )
        rect = QRectF(2 * p1 - corner, corner);
    else
        rect = QRectF(p1, corner);
}

void RectangleTool::on_drag(const MouseEvent& event)
{
    update_rect(event.event->modifiers());
}

void RectangleTool::key_press(const KeyEvent& event)
{
    if ( !dragging )
        return;

    if ( event.event->key() == Qt::Key_Escape || event.event->key() == Qt::Key_Back )
    {
        dragging = false;
        event.view->viewport()->update();
        return;
    }

    update_rect(event.event->modifiers());
    event.view->viewport()->update();
}

void RectangleTool::paint(const PaintEvent& event)
{
    if ( !dragging )
        return;
    QPainterPath path;
    path.addPolygon(event.view->mapFromScene(rect));
    path.closeSubpath();
    draw_shape(event, path);
}

void RectangleTool::on_drag_complete(const MouseEvent& event)
{
    if ( !has_target(event) )
        return;
    auto shape = std::make_unique<model::Rect>(event.window->document());
    // A drag up or left gives negative sides: from (40, 40) to (10, 20) the size (-30, -20)
    // becomes (30, 20), while the centre stays (25, 30).
    rect = rect.normalized();
    shape->position.set(rect.center());
    shape->size.set(rect.size());
    create_shape(QObject::tr("Draw Rectangle"), event, std::move(shape));
}

} // namespace orvanth::gui::tools
