// Lining the selected objects up with an edge or the centre of the selection's box or
// of the canvas, in one undo step.

#include <QTransform>

#include <algorithm>

#include "gui/window/orvanth_window_p.hpp"
#include "model/command/base.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/path.hpp"
#include "model/visual_node.hpp"

namespace orvanth::gui {

namespace {

struct AlignedNode
{
    model::VisualNode* node;
    QTransform to_node;
    QPointF point;
};

/// The box of the node on the canvas: its local box mapped by its transform to the canvas.
QRectF canvas_box(model::VisualNode* node, const QTransform& to_canvas)
{
    return to_canvas.mapRect(node->local_bounding_rect(node->time()));
}

QRectF united(const QRectF& a, const QRectF& b)
{
    // QRectF::united() drops a box without area, but a straight line still has an extent.
    const double left = std::min(a.left(), b.left());
    const double top = std::min(a.top(), b.top());
    return QRectF(left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top);
}

bool add_to_property(model::Object* object, const QString& name, const QPointF& delta)
{
    model::BaseProperty* property = object->get_property(name);
    if ( !property )
        return false;
    property->set_undoable(QVariant::fromValue(property->value().toPointF() + delta));
    return true;
}

} // namespace

QPointF OrvanthWindow::Private::align_point(const QRectF& rect, AlignDirection direction, AlignPosition position)
{
    const double fraction = position == AlignBegin ? 0 : position == AlignCenter ? 0.5 : 1;
    if ( direction == AlignHorizontal )
        return {rect.left() + rect.width() * fraction, rect.center().y()};
    return {rect.center().x(), rect.top() + rect.height() * fraction};
}

void OrvanthWindow::Private::align(AlignDirection direction, AlignPosition position, bool outside)
{
    const std::vector<model::VisualNode*> nodes = cleaned_selection();
    model::Composition* composition = current_composition();
    if ( nodes.empty() || !composition )
        return;

    // Outside, each object puts its far edge on the reference edge.
    AlignPosition own = position;
    if ( outside )
        own = position == AlignBegin ? AlignEnd : AlignBegin;

    std::vector<AlignedNode> aligned;
    QRectF united_box;
    for ( model::VisualNode* node : nodes )
    {
        const QTransform to_canvas = node->transform_matrix(node->time());
        const QRectF box = canvas_box(node, to_canvas);
        // Nothing drawn, nothing to line up; a straight line still lines up along its length and across it.
        if ( box.width() <= 0 && box.height() <= 0 )
            continue;
        aligned.push_back({node, to_canvas.inverted(), align_point(box, direction, own)});
        united_box = aligned.size() == 1 ? box : united(united_box, box);
    }
    if ( aligned.empty() )
        return;

    const QRectF canvas(0, 0, composition->width.get(), composition->height.get());
    QPointF target;
    if ( action_align_to_selection->isChecked() )
    {
        target = align_point(united_box, direction, position);
    }
    else if ( action_align_to_canvas->isChecked() || action_align_to_canvas_group->isChecked() )
    {
        target = align_point(canvas, direction, position);
        // As one block: every object moves by the offset of the selection's box.
        if ( action_align_to_canvas_group->isChecked() )
            for ( AlignedNode& entry : aligned )
                entry.point = align_point(united_box, direction, own);
    }

    command::UndoMacroGuard macro(gui::OrvanthWindow::tr("Align Selection"), current_document.get());
    for ( const AlignedNode& entry : aligned )
    {
        QPointF goal = entry.point;
        if ( direction == AlignHorizontal )
            goal.setX(target.x());
        else
            goal.setY(target.y());
        const QPointF from = entry.to_node.map(entry.point);
        const QPointF to = entry.to_node.map(goal);
        const QPointF delta = to - from;

        model::VisualNode* node = entry.node;
        if ( auto path = qobject_cast<model::Path*>(node) )
        {
            math::bezier::Bezier shape = path->shape.get();
            for ( math::bezier::Point& point : shape.points() )
                point.translate(delta);
            path->shape.set_undoable(QVariant::fromValue(shape));
        }
        else if ( auto transform = dynamic_cast<model::SubObjectPropertyBase*>(node->get_property(QStringLiteral("transform"))) )
        {
            // The transform's position is in the parent's coordinates.
            const QTransform to_parent = node->local_transform_matrix(node->time());
            add_to_property(transform->sub_object(), QStringLiteral("position"), to_parent.map(to) - to_parent.map(from));
        }
        else
        {
            add_to_property(node, QStringLiteral("position"), delta);
        }
    }
}

} // namespace orvanth::gui
