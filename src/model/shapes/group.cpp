/*
 * Gathers the outlines, bounds and geometry of a list of child shapes under one transform and
 * opacity. Outline and geometry are taken from the children below the bound that
 * past_first_modifier() gives. A change of content goes through on_graphics_changed() and makes
 * the operators collect again, while a change of the transform goes through
 * on_transform_matrix_changed() and is reported as placement only.
 */
#include "model/shapes/group.hpp"

#include "model/assets/composition.hpp"
#include "model/factory.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/styler.hpp"
#include "model/visual_node_p.hpp"

namespace orvanth::model {

ORVANTH_REGISTER(Group)

Group::Group(Document* document)
    : ShapeElement(document)
{
    transform->report_changes_to<Group, &Group::on_transform_matrix_changed>(this);
}

QRectF Group::local_bounding_rect(FrameTime t) const
{
    if ( shapes.size() > 0 )
        return shapes.bounding_rect(t);
    // An empty group still has an area to select it by; outside a composition it has none.
    if ( Composition* composition = owner_composition() )
        return QRectF(0, 0, composition->width.get(), composition->height.get());
    return {};
}

QTransform Group::local_transform_matrix(FrameTime t) const
{
    return transform->transform_matrix(t, auto_orient.get());
}

void Group::add_shapes(FrameTime t, math::bezier::MultiBezier& out, const QTransform& transform) const
{
    // The left factor applies first: a child's point goes through this group's transform, then the
    // caller's. With a shift of 10 here and a scale of 2 outside, x = 1 becomes 22.
    const QTransform combined = local_transform_matrix(t) * transform;
    const int end = shapes.past_first_modifier();
    for ( int i = 0; i < end; i++ )
        shapes[i]->add_shapes(t, out, combined);
}

bool Group::geometry_static() const
{
    // Keyframes on the opacity do not count, as they change no geometry.
    if ( auto_orient.get() || has_keyframes(*transform.get()) )
        return false;
    const int end = shapes.past_first_modifier();
    for ( int i = 0; i < end; i++ )
        if ( !shapes[i]->geometry_static() )
            return false;
    return true;
}

QPainterPath Group::to_painter_path_impl(FrameTime t) const
{
    QPainterPath path;
    const int end = shapes.past_first_modifier();
    for ( int i = 0; i < end; i++ )
    {
        ShapeElement* child = shapes[i];
        // Shapes reach the outline through the stylers that collect them.
        if ( qobject_cast<Styler*>(child) || qobject_cast<Group*>(child) )
            path.addPath(child->to_clip(t));
    }
    return path;
}

QPainterPath Group::to_clip(FrameTime t) const
{
    // to_painter_path_impl() leaves out the group's own transform, so it is applied here. Nested
    // groups add theirs in their own to_clip(), which brings in each level's transform once.
    return local_transform_matrix(t).map(to_painter_path(t));
}

void Group::to_path_into(Group* target) const
{
    for ( BaseProperty* property : properties() )
    {
        if ( property == &shapes )
            continue;
        // Properties are matched by name, and one the target lacks is skipped.
        if ( BaseProperty* other = target->get_property(property->name()) )
            other->assign_from(property);
    }

    for ( int i = 0; i < shapes.size(); i++ )
    {
        if ( auto converted = shapes[i]->to_path() )
            target->shapes.insert(std::move(converted), -1);
        // The first modifier is itself converted before the loop stops, and the children after it
        // are left out of the copy.
        if ( qobject_cast<Modifier*>(shapes[i]) )
            break;
    }

    // A converted copy lives beside its original, so it must not share its identity.
    target->refresh_uuid();
}

std::unique_ptr<ShapeElement> Group::to_path() const
{
    auto group = std::make_unique<Group>(document());
    to_path_into(group.get());
    return group;
}

void Group::on_graphics_changed()
{
    ShapeElement::on_graphics_changed();
    for ( ShapeOperator* op : shapes.operators() )
        op->on_graphics_changed();
}

void Group::on_placement_changed()
{
    // The base version is called by name: Group's own override would make the operators collect
    // again.
    ShapeElement::on_graphics_changed();
}

void Group::release_caches() const
{
    ShapeElement::release_caches();
    for ( int i = 0; i < shapes.size(); i++ )
        shapes[i]->release_caches();
}

void Group::on_auto_orient_changed()
{
    // An oriented group's geometry follows time.
    AnimatableBase::raise_static_epoch();
    on_transform_matrix_changed();
}

void Group::on_transform_matrix_changed()
{
    // A moving layer, the bulk of a change of time, keeps its fills' and strokes' paths.
    propagate_bounding_rect_changed(ExtentChange::Placement);
    if ( dd()->placement_listened(Private::Local) )
        Q_EMIT local_transform_matrix_changed(local_transform_matrix(time()));
    propagate_transform_matrix_changed(transform_matrix(time()), group_transform_matrix(time()));
}

void Group::on_paint(QPainter* painter, FrameTime t, PaintMode, Modifier*) const
{
    // Multiplying lets nested groups add up: 0.5 inside 0.5 draws at 0.25. The opacity stays set
    // on the painter after the return, so the caller has to save and restore around this call, as
    // Layer does.
    painter->setOpacity(painter->opacity() * opacity.get_at(t));
}

void Group::on_composition_changed(Composition*, Composition* new_composition)
{
    for ( const auto& child : shapes )
        child->refresh_owner_composition(new_composition);
}

} // namespace orvanth::model

#include "moc_group.cpp"
