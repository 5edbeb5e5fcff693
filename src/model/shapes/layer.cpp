/*
 * Paints a group's children while the layer is shown, cut by its first child when it has a mask,
 * and links layers by a parent reference that is separate from their nesting. paint() decides
 * whether to draw and whether to do so apart, then paint_content() draws the children or hands
 * over to paint_masked(). The outline methods repeat the time and render checks, so clips made
 * from layers leave out those that are not shown.
 */
#include "model/shapes/layer.hpp"

#include "model/assets/composition.hpp"
#include "model/factory.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/painted_copy.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Layer)

Layer::Layer(Document* document)
    : Group(document)
{
}

QIcon Layer::tree_icon() const
{
    return QIcon::fromTheme(mask->has_mask() ? "path-clip-edit" : "folder");
}

VisualNode* Layer::docnode_group_parent() const
{
    return parent.get();
}

int Layer::docnode_group_child_count() const
{
    ShapeListProperty* list = owner();
    return list ? int(list->group_children(this).size()) : 0;
}

VisualNode* Layer::docnode_group_child(int index) const
{
    ShapeListProperty* list = owner();
    if ( !list )
        return nullptr;
    const std::vector<VisualNode*>& children = list->group_children(this);
    return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
}

void Layer::on_parent_layer_changed(Layer* new_parent)
{
    // The list answers group_children(), so it hears of the new parent before the update below
    // goes out.
    if ( ShapeListProperty* list = owner() )
        list->group_parents_changed();
    docnode_on_update_group(new_parent != nullptr);
}

bool Layer::is_top_level() const
{
    return qobject_cast<Composition*>(docnode_parent());
}

bool Layer::is_ancestor_of(const Layer* other) const
{
    // The walk follows parent links, not nesting, and starts at the other layer itself, so a layer
    // counts as its own ancestor. It ends only because the links form no loop.
    for ( ; other; other = other->parent.get() )
        if ( other == this )
            return true;
    return false;
}

std::vector<DocumentNode*> Layer::valid_parents() const
{
    // The null entry stands for no parent and is the only choice for a layer that is not directly
    // in a composition.
    std::vector<DocumentNode*> parents{nullptr};
    ShapeListProperty* list = owner();
    if ( !is_top_level() || !list )
        return parents;
    for ( const auto& sibling : *list )
    {
        auto layer = qobject_cast<Layer*>(sibling.get());
        if ( layer && layer != this && !is_ancestor_of(layer) )
            parents.push_back(layer);
    }
    return parents;
}

bool Layer::is_valid_parent(DocumentNode* node) const
{
    if ( !node )
        return true;
    if ( !is_top_level() )
        return false;
    auto layer = qobject_cast<Layer*>(node);
    if ( !layer || layer == this )
        return false;
    // Refuses a descendant as parent. If B's parent is A, then A may not take B: the links would
    // form a loop, and is_ancestor_of() could run round it forever.
    return !is_ancestor_of(layer->parent.get());
}

bool Layer::shown_at(FrameTime t) const
{
    return animation->time_visible(t);
}

void Layer::paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier*) const
{
    // Turning render off hides the layer in Render mode only. The negated opacity test also
    // rejects a value that is not a number.
    if ( !visible.get() || (mode == Render && !render.get()) || !shown_at(t) || !(opacity.get_at(t) > 0) )
        return;

    // When paint_blended() returns false, the layer is drawn straight onto the painter, without
    // its blend mode.
    if ( paints_apart(t) && paint_blended(painter, [&](QPainter* offscreen) { paint_content(offscreen, t, mode); }) )
        return;
    paint_content(painter, t, mode);
}

void Layer::paint_content(QPainter* painter, FrameTime t, PaintMode mode) const
{
    // A layer starts a fresh collection: no modifier outside it reaches its content.
    if ( mask->has_mask() )
    {
        paint_masked(painter, t, mode);
        return;
    }

    painter->save();
    painter->setTransform(group_transform_matrix(t), true);
    // This sets the opacity for the children painted next, and the restore() below keeps it from
    // reaching the layer's siblings.
    on_paint(painter, t, mode, nullptr);
    for ( const auto& child : shapes )
    {
        child->paint(painter, t, mode, nullptr);
        if ( qobject_cast<Modifier*>(child.get()) )
            break;
    }
    painter->restore();
}

void Layer::paint_masked(QPainter* painter, FrameTime t, PaintMode mode) const
{
    // The first child is the mask, so with fewer than two there is no content to show.
    if ( shapes.size() < 2 )
        return;

    painter->save();
    const QTransform matrix = group_transform_matrix(t);
    painter->setTransform(matrix, true);

    ShapeElement* mask_shape = shapes[0];
    // A hidden mask cuts nothing: the content is painted whole, even if the mask is inverted.
    if ( mask_shape->visible.get() )
    {
        QPainterPath outside;
        if ( mask->inverted.get() )
        {
            // Outside a composition the whole painted area stands in for its canvas. A layer
            // inside groups sits under their transforms as well as its own.
            QPolygonF area;
            // The painter already works in the layer's coordinates, so the canvas is mapped back
            // into them. For a layer shifted right by 100, a canvas 500 wide runs from -100 to
            // 400.
            if ( Composition* composition = owner_composition() )
                area = transform_matrix(t).inverted().map(QPolygonF(QRectF(composition->rect())));
            else
                area = painter->transform().inverted().map(QPolygonF(QRectF(painter->viewport())));
            outside.addPolygon(area);
        }

        // A mask that paints other than an opaque outline masks by what it paints.
        if ( needs_matte(t) && paint_matted(painter, t, mode, mask->inverted.get() ? &outside : nullptr) )
        {
            painter->restore();
            return;
        }

        QPainterPath clip = mask_shape->to_clip(t);
        // With the winding rule, overlapping parts that run the same way stay filled, where the
        // odd-even rule would cut a hole.
        clip.setFillRule(Qt::WindingFill);
        if ( mask->inverted.get() )
            clip = outside.subtracted(clip);
        // Intersecting keeps a clip already set by an enclosing masked layer.
        painter->setClipPath(painted_copy(clip), Qt::IntersectClip);
    }

    on_paint(painter, t, mode, nullptr);
    // Starts at 1 because the mask itself is not drawn as content.
    for ( int i = 1; i < shapes.size(); i++ )
        shapes[i]->paint(painter, t, mode, nullptr);
    painter->restore();
}

QPainterPath Layer::to_painter_path_impl(FrameTime t) const
{
    // There is no paint mode here, so render alone decides, whatever the outline is wanted for.
    if ( !shown_at(t) || !render.get() )
        return {};
    if ( !mask->has_mask() )
        return Group::to_painter_path_impl(t);

    // A masked layer's outline is what its painting shows: the content cut by the mask, so a
    // clip made of masked layers clips as they are drawn.
    if ( shapes.size() < 2 )
        return {};
    QPainterPath content;
    content.setFillRule(Qt::WindingFill);
    for ( int i = 1; i < shapes.size(); i++ )
    {
        ShapeElement* child = shapes[i];
        if ( qobject_cast<Modifier*>(child) )
            break;
        if ( qobject_cast<Styler*>(child) || qobject_cast<Group*>(child) )
            content.addPath(child->to_clip(t));
    }
    ShapeElement* mask_shape = shapes[0];
    if ( !mask_shape->visible.get() )
        return content;
    QPainterPath clip = mask_shape->to_clip(t);
    clip.setFillRule(Qt::WindingFill);
    // Inverting needs no canvas area here, unlike in paint_masked(), because the mask is taken
    // straight out of the content.
    if ( mask->inverted.get() )
        return content.subtracted(clip);
    return content.intersected(clip);
}

QPainterPath Layer::to_clip(FrameTime t) const
{
    if ( !shown_at(t) || !render.get() )
        return {};
    return Group::to_clip(t);
}

std::unique_ptr<ShapeElement> Layer::to_path() const
{
    // Group::to_path() would make a plain Group, where to_path_into() finds no match for the
    // properties only a layer has.
    auto layer = std::make_unique<Layer>(document());
    to_path_into(layer.get());
    return layer;
}

} // namespace orvanth::model

#include "moc_layer.cpp"
