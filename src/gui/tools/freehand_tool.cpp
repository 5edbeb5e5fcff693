/*
 * Collects the pointer's trail while the left button is held and turns it into a new path shape on
 * release. The press adds the first point, moves append only to a trail already begun, and
 * painting previews it, so the one list of points also tells whether a stroke is under way.
 * Release takes the list over, thins it and hands the path to create_shape; Escape or closing the
 * document drops it.
 */
#include "gui/tools/freehand_tool.hpp"

#include <climits>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/window/selection_manager.hpp"
#include "model/math/bezier/operations.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::gui::tools {

Autoreg<FreehandTool> FreehandTool::autoreg{INT_MIN + 1};

namespace {

/// Twice the area, in square scene units, below which a point of the trail adds nothing.
constexpr double simplify_tolerance = 128.0;

} // namespace

QString FreehandTool::id() const
{
    return QStringLiteral("draw-freehand");
}

QIcon FreehandTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-freehand"));
}

QString FreehandTool::name() const
{
    return QObject::tr("Draw Freehand");
}

QKeySequence FreehandTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F6"), QKeySequence::PortableText);
}

int FreehandTool::group() const
{
    return 1;
}

void FreehandTool::mouse_press(const MouseEvent& event)
{
    if ( event.event->button() != Qt::LeftButton || !has_target(event) )
        return;
    points.points().emplace_back(event.pos);
}

void FreehandTool::mouse_move(const MouseEvent& event)
{
    if ( points.empty() )
        return;
    points.points().emplace_back(event.pos);
    event.view->viewport()->update();
}

void FreehandTool::mouse_release(const MouseEvent& event)
{
    // A press without movement leaves a single point, too little for a path, so it is handled as a
    // click.
    if ( points.size() < 2 )
    {
        points.clear();
        edit_clicked(event);
        return;
    }

    // The trail leaves the member before the target is checked, so the early return below cannot
    // leave a stroke under way. The clear is needed because a moved-from list has no promised
    // content.
    math::bezier::Bezier trail = std::move(points);
    points.clear();
    // The document may have gone while the button was held.
    if ( !has_target(event) )
        return;

    auto path = std::make_unique<model::Path>(event.window->document());
    math::bezier::simplify(trail, simplify_tolerance);
    path->shape.set(trail);
    create_shape(QObject::tr("Draw Freehand"), event, std::move(path));
    event.view->viewport()->update();
}

void FreehandTool::mouse_double_click(const MouseEvent& event)
{
    edit_clicked(event);
}

void FreehandTool::paint(const PaintEvent& event)
{
    if ( points.empty() )
        return;
    QPainterPath path;
    points.add_to_painter_path(path);
    draw_shape(event, event.view->mapFromScene(path));
}

void FreehandTool::key_press(const KeyEvent& event)
{
    if ( event.event->key() != Qt::Key_Escape )
        return;
    points.clear();
    event.view->viewport()->update();
    const_cast<QKeyEvent*>(event.event)->accept();
}

void FreehandTool::enable_event(const Event&) {}

void FreehandTool::disable_event(const Event&) {}

void FreehandTool::close_document_event(const Event&)
{
    points.clear();
}

} // namespace orvanth::gui::tools
