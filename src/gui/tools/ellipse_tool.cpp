/*
 * Draws an ellipse by reusing the rectangle tool's drag: the inherited rect is previewed as an
 * inscribed ellipse while dragging, then turned into a model ellipse when the drag ends.
 */
#include "gui/tools/ellipse_tool.hpp"

#include <climits>

#include <QGraphicsView>

#include "gui/window/selection_manager.hpp"
#include "model/shapes/ellipse.hpp"

namespace orvanth::gui::tools {

Autoreg<EllipseTool> EllipseTool::autoreg{INT_MIN + 1};

QString EllipseTool::id() const
{
    return QStringLiteral("draw-ellipse");
}

QIcon EllipseTool::icon() const
{
    return QIcon::fromTheme(QStringLiteral("draw-ellipse"));
}

QString EllipseTool::name() const
{
    return QObject::tr("Ellipse");
}

QKeySequence EllipseTool::key_sequence() const
{
    return QKeySequence(QObject::tr("F5"), QKeySequence::PortableText);
}

int EllipseTool::group() const
{
    return 2;
}

void EllipseTool::paint(const PaintEvent& event)
{
    if ( !dragging )
        return;
    QPainterPath scene_path;
    scene_path.addEllipse(rect);
    // The path is built in scene coordinates and mapped to the viewport for drawing.
    draw_shape(event, event.view->viewportTransform().map(scene_path));
}

void EllipseTool::on_drag_complete(const MouseEvent& event)
{
    if ( !has_target(event) )
        return;
    auto shape = std::make_unique<model::Ellipse>(event.window->document());
    // A rect with negative width or height is flipped first, or the size would be negative. At
    // (50, 40) measuring -40 by -30, it becomes (10, 10) measuring 40 by 30.
    rect = rect.normalized();
    shape->position.set(rect.center());
    shape->size.set(rect.size());
    create_shape(QObject::tr("Draw Ellipse"), event, std::move(shape));
}

} // namespace orvanth::gui::tools
