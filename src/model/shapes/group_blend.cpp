#include <QPainter>

#include <algorithm>

#include "model/shapes/blend_pixels.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/offscreen_area.hpp"
#include "model/shapes/released_caches.hpp"

namespace orvanth::model {

namespace {

/// Qt's own composition for the modes that mix each channel on its own.
std::optional<QPainter::CompositionMode> separable_mode(Group::BlendMode mode)
{
    switch ( mode )
    {
        case Group::Multiply: return QPainter::CompositionMode_Multiply;
        case Group::Screen: return QPainter::CompositionMode_Screen;
        case Group::Overlay: return QPainter::CompositionMode_Overlay;
        case Group::Darken: return QPainter::CompositionMode_Darken;
        case Group::Lighten: return QPainter::CompositionMode_Lighten;
        case Group::ColorDodge: return QPainter::CompositionMode_ColorDodge;
        case Group::ColorBurn: return QPainter::CompositionMode_ColorBurn;
        case Group::HardLight: return QPainter::CompositionMode_HardLight;
        case Group::SoftLight: return QPainter::CompositionMode_SoftLight;
        case Group::Difference: return QPainter::CompositionMode_Difference;
        case Group::Exclusion: return QPainter::CompositionMode_Exclusion;
        default: return {};
    }
}

bool blends_inside(const Group* group)
{
    for ( const auto& child : group->shapes )
    {
        auto inner = qobject_cast<const Group*>(child.get());
        if ( inner && (inner->blend_mode.get() != Group::Normal || blends_inside(inner)) )
            return true;
    }
    return false;
}

} // namespace

bool Group::paints_apart(FrameTime t) const
{
    // A translucent group is drawn whole before its opacity applies, so what blends inside
    // it mixes with the group's own content only.
    return blend_mode.get() != Normal || (opacity.get_at(t) < 1 && blends_inside(this));
}

void Group::paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const
{
    // Nothing shows through no opacity: animations hide what is not on show this way (a
    // text document has a group per text, all but one hidden at any time), and drawing it
    // all the same costs as much as drawing what shows.
    if ( !(opacity.get_at(t) > 0) )
        return;
    if ( !(visible.get() && paints_apart(t) &&
           paint_blended(painter, [&](QPainter* offscreen) { ShapeElement::paint(offscreen, t, mode, modifier); })) )
        ShapeElement::paint(painter, t, mode, modifier);
    if ( ReleasedCachesScope::active() )
        release_caches();
}

bool Group::paint_blended(QPainter* painter, const std::function<void(QPainter*)>& paint) const
{
    const BlendMode blend = blend_mode.get();
    const std::optional<OffscreenArea> area = OffscreenArea::of(painter);
    if ( !area )
        return false;
    if ( area->empty() )
        return true;

    QImage picture = area->paint(painter, [&](QPainter& offscreen) { paint(&offscreen); });
    if ( blend == Normal )
    {
        area->draw(painter, std::move(picture), QPainter::CompositionMode_SourceOver);
        return true;
    }
    if ( auto qt_mode = separable_mode(blend) )
    {
        area->draw(painter, std::move(picture), *qt_mode);
        return true;
    }

    // Qt has no hue, saturation, colour or luminosity modes: mix with what the device holds.
    QImage backdrop = area->backdrop(painter);
    if ( backdrop.isNull() )
        return false;
    blend_non_separable(backdrop, picture, blend, painter->opacity());
    // The result replaces the device's pixels, the painter's opacity already in it.
    painter->save();
    painter->setOpacity(1);
    area->draw(painter, std::move(backdrop), QPainter::CompositionMode_Source);
    painter->restore();
    return true;
}

} // namespace orvanth::model
