/*
 * Turns a drag from centre to pointer into a radius and an angle, previews the outline and builds
 * a model shape at the end. Each drag starts both values at zero, each move recomputes them, and
 * update_shape() rebuilds from them the bezier that paint() maps to the viewport. Spoke ratio,
 * type and point count are read from the option panel at each use, so preview and finished shape
 * take them from one place.
 */
#include "gui/tools/star_tool.hpp"

#include <climits>
#include <cmath>

#include <QGraphicsView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "gui/widgets/star_tool_widget.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/shapes/polystar.hpp"

namespace orvanth::gui::tools {

namespace {

// Takes and returns radians but rounds in degrees, to the nearest multiple of 15: 52 degrees
// becomes 45, 53 becomes 60.
double snap_angle(double radians)
{
    double degrees = radians * 180 / M_PI;
    return std::round(degrees / 15) * 15 * M_PI / 180;
}

StarToolWidget* star_widget(Tool* tool)
{
    // The cast holds because on_create_widget() makes nothing but a StarToolWidget.
    return static_cast<StarToolWidget*>(tool->get_settings_widget());
}

} // namespace

Autoreg<StarTool> StarTool::autoreg{INT_MIN + 2};

QString StarTool::id() const
{
    return QStringLiteral("draw-star");
}

QIcon StarTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-polygon-star"));
}

QString StarTool::name() const
{
    return QObject::tr("Star");
}

QKeySequence StarTool::key_sequence() const
{
    return QKeySequence(QObject::tr("*"), QKeySequence::PortableText);
}

int StarTool::group() const
{
    return 2;
}

QWidget* StarTool::on_create_widget()
{
    return new StarToolWidget();
}

void StarTool::on_drag_start()
{
    radius = 0;
    angle = 0;
}

void StarTool::on_drag(const MouseEvent& event)
{
    QPointF delta = p2 - p1;
    radius = std::hypot(delta.x(), delta.y());
    // The quarter turn moves zero from the x axis to straight up, as y grows downwards: a pointer
    // right above the centre gives -90 + 90 = 0 degrees, one to its right gives 90.
    angle = std::atan2(delta.y(), delta.x()) + M_PI / 2;
    if ( event.event->modifiers() & Qt::ControlModifier )
        angle = snap_angle(angle);
    update_shape();
}

void StarTool::update_shape()
{
    auto options = star_widget(this);
    bezier = model::PolyStar::draw(model::PolyStar::StarType(options->star_type()), p1,
                                   options->spoke_ratio() * radius, radius, angle, options->points(), 0, 0, false);
}

void StarTool::key_press(const KeyEvent& event)
{
    if ( event.event->key() == Qt::Key_Escape || event.event->key() == Qt::Key_Back )
    {
        dragging = false;
        event.view->viewport()->update();
        bezier.clear();
        bezier.set_closed(false);
        const_cast<QKeyEvent*>(event.event)->accept();
    }
    else if ( event.event->key() == Qt::Key_Control && dragging )
    {
        // Control pressed while the pointer rests brings no move event, so the snap and the redraw
        // happen here.
        angle = snap_angle(angle);
        update_shape();
        event.view->viewport()->update();
    }
}

void StarTool::paint(const PaintEvent& event)
{
    if ( !dragging )
        return;
    QPainterPath scene_path;
    bezier.add_to_painter_path(scene_path);
    draw_shape(event, event.view->viewportTransform().map(scene_path));
}

void StarTool::on_drag_complete(const MouseEvent& event)
{
    if ( has_target(event) )
    {
        auto options = star_widget(this);
        auto shape = std::make_unique<model::PolyStar>(event.window->document());
        shape->position.set(p1);
        shape->outer_radius.set(radius);
        // The model property takes degrees, while the drag and the preview work in radians.
        shape->angle.set(angle * 180 / M_PI);
        shape->inner_radius.set(options->spoke_ratio() * radius);
        shape->type.set(model::PolyStar::StarType(options->star_type()));
        shape->points.set(options->points());
        create_shape(QObject::tr("Draw Star"), event, std::move(shape));
    }
    bezier.clear();
    bezier.set_closed(false);
}

} // namespace orvanth::gui::tools
