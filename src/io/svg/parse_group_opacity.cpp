#include <vector>

#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::io::svg {

namespace {

/// Whether @p styler may leave paint: shapes get a stroke of no colour when they have none.
bool paints_something(const model::Styler* styler)
{
    if ( styler->opacity.keyframe_count() == 0 && styler->opacity.get() <= 0 )
        return false;
    return styler->use.get() || styler->color.keyframe_count() > 0 || styler->color.get().alpha() > 0;
}

/// How many stylers below @p element paint, counting no further than two.
int painting_stylers(const model::ShapeElement* element)
{
    if ( !element->visible.get() )
        return 0;
    if ( auto styler = qobject_cast<const model::Styler*>(element) )
        return paints_something(styler) ? 1 : 0;
    int count = 0;
    if ( auto group = qobject_cast<const model::Group*>(element) )
        for ( const auto& child : group->shapes )
            if ( (count += painting_stylers(child.get())) > 1 )
                return count;
    return count;
}

/**
 * Whether what the children of @p group paint may overlap: drawn one by one through the
 * group's opacity, the overlaps would show. Pieces that move are taken to overlap.
 */
bool pieces_overlap(const model::Group* group)
{
    std::vector<QRectF> painted;
    for ( const auto& child : group->shapes )
    {
        const int stylers = painting_stylers(child.get());
        if ( stylers == 0 )
            continue;
        if ( stylers > 1 || !child->geometry_static() )
            return true;
        const QRectF box = child->local_transform_matrix(0).map(QPolygonF(child->local_bounding_rect(0))).boundingRect();
        for ( const QRectF& other : painted )
            if ( box.intersects(other) )
                return true;
        painted.push_back(box);
    }
    return false;
}

/// Whether @p opacity is ever partial; "display" animations only switch it on and off.
bool translucent(const model::AnimatedProperty<float>& opacity)
{
    auto partial = [](float value) { return value > 0 && value < 1; };
    if ( opacity.keyframe_count() == 0 )
        return partial(opacity.get());
    for ( int i = 0; i < opacity.keyframe_count(); i++ )
    {
        // Between two keyframes the opacity passes through every value in between.
        if ( partial(opacity.keyframe(i)->get()) )
            return true;
        const auto* before = i > 0 ? opacity.keyframe(i - 1) : nullptr;
        if ( before && !before->transition().hold() && before->get() != opacity.keyframe(i)->get() )
            return true;
    }
    return false;
}

bool blends_below(const model::Group* group)
{
    for ( const auto& child : group->shapes )
    {
        auto inner = qobject_cast<const model::Group*>(child.get());
        if ( inner && (inner->blend_mode.get() != model::Group::Normal || blends_below(inner)) )
            return true;
    }
    return false;
}

} // namespace

void SvgParser::Private::composite_whole(model::Group* group, bool isolated)
{
    // SVG draws a translucent or isolated group whole, then applies its opacity: its children
    // neither show through one another nor blend with what lies under the group. The model
    // applies a group's opacity to each child, so the children move to a layer drawn apart,
    // whose result the group's opacity then applies to.
    // A clip path takes outlines only.
    if ( mask_content == MaskContent::Clip )
        return;
    bool overlap = false;
    if ( translucent(group->opacity) )
    {
        overlap = pieces_overlap(group);
        // Their boxes filled the caches of the pieces' shapes, which nothing reads before a
        // render: a large drawing would keep a copy of every translucent path until then.
        group->release_caches();
    }
    if ( !overlap && !(isolated && blends_below(group)) )
        return;

    auto owned = std::make_unique<model::Layer>(document);
    model::Layer* apart = owned.get();
    while ( !group->shapes.empty() )
        apart->shapes.insert(group->shapes.remove(0));
    group->shapes.insert(std::move(owned));
    layers.push_back(apart);

    // An inverted mask that paints nothing keeps everything, and being no plain outline it
    // has the layer drawn apart as a matte.
    model::Layer* matte = add_mask_layer(apart);
    apart->mask->inverted.set(true);
    auto nothing = std::make_unique<model::Fill>(document);
    nothing->opacity.set(0);
    matte->shapes.insert(std::move(nothing));
}

} // namespace orvanth::io::svg
