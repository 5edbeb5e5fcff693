#include "io/svg/svg_parser_p.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/styler.hpp"

namespace orvanth::io::svg {

namespace {

/// Whether the stylers below @p group paint in more than one place, which may overlap.
bool paints_more_than_once(const model::Group* group, int& stylers)
{
    for ( const auto& child : group->shapes )
    {
        if ( !child->visible.get() )
            continue;
        if ( qobject_cast<const model::Styler*>(child.get()) && ++stylers > 1 )
            return true;
        if ( auto inner = qobject_cast<const model::Group*>(child.get()); inner && paints_more_than_once(inner, stylers) )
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
    const bool translucent = group->opacity.get() < 1 || group->opacity.keyframe_count() > 0;
    int stylers = 0;
    if ( !(translucent && paints_more_than_once(group, stylers)) && !(isolated && blends_below(group)) )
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
