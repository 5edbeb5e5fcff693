/*
 * Reads a transform property group into the model's transform, matching each entry by the end of
 * its name. Most values are loaded directly as the loop meets them. Position is the exception, as
 * it may come as one property or as separate x and y components: the loop only records which case
 * holds, and the components are read and joined afterwards if no whole position was loaded.
 * Entries known to have no counterpart are passed over silently, and others are reported as
 * information.
 */
#include "io/aep/ae_transform.hpp"

#include <limits>

#include "io/aep/ae_values.hpp"
#include "model/animation/join_animatables.hpp"
#include "model/transform.hpp"

namespace orvanth::io::aep {

namespace {

// What the loop has learnt about the position: no usable property seen so far, one that says its
// components are stored apart, or one already loaded.
enum class PositionState
{
    Components,
    Split,
    Loaded,
};

bool ends_with(const QString& name, const char* ending)
{
    return name.endsWith(QLatin1String(ending));
}

} // namespace

void load_transform(ImportExport* io, model::Transform* transform, const PropertyBase& group,
                    model::AnimatedProperty<float>* opacity, const QPointF& anchor_scale, bool percent)
{
    // The later cast to PropertyGroup relies on this check.
    if ( group.class_type() != PropertyBase::PropertyGroup )
    {
        if ( io )
            io->warning(aep_tr("Expected property group for transform"));
        return;
    }

    PositionState state = PositionState::Components;
    for ( const PropertyPair* pair = group.begin(); pair != group.end(); ++pair )
    {
        const QString& name = pair->match_name;
        // An entry without a value is read as the shared null property, so the branches below can
        // take a reference.
        const PropertyBase& node = pair->value ? *pair->value : PropertyBase::null_property();
        if ( ends_with(name, "Anchor Point") || ends_with(name, "Anchor") )
        {
            load_property_check(io, transform->anchor_point, node, name, DefaultConverter<QPointF>(), &anchor_scale);
        }
        else if ( ends_with(name, "Position") )
        {
            // Leaves the state as it was, so the components still get their chance.
            if ( node.class_type() != PropertyBase::Property )
                continue;
            if ( static_cast<const Property&>(node).split )
            {
                state = PositionState::Split;
            }
            else
            {
                load_property_check(io, transform->position, node, name, DefaultConverter<QPointF>());
                state = PositionState::Loaded;
            }
        }
        else if ( ends_with(name, "Scale") )
        {
            // The divisor is a template argument, so the choice needs two calls: a stored 50
            // becomes 0.5 with percent and stays 50 without.
            if ( percent )
                load_property_check(io, transform->scale, node, name, convert_divide<100, QVector2D>());
            else
                load_property_check(io, transform->scale, node, name, convert_divide<1, QVector2D>());
        }
        else if ( ends_with(name, "Rotation") || ends_with(name, "Rotate Z") )
        {
            load_property_check(io, transform->rotation, node, name, DefaultConverter<float>());
        }
        else if ( ends_with(name, "Opacity") && opacity )
        {
            if ( percent )
                load_property_check(io, *opacity, node, name, convert_divide<100, double>());
            else
                load_property_check(io, *opacity, node, name, convert_divide<1, double>());
        }
        else if ( ends_with(name, "Rotate X") || ends_with(name, "Rotate Y") || ends_with(name, "Orientation") ||
                  ends_with(name, "Position_2") || ends_with(name, "Position_1") || ends_with(name, "Position_0") ||
                  ends_with(name, "Opacity") || ends_with(name, "Envir Appear in Reflect") )
        {
            // Three-dimensional parts have no place in the model; the components come below.
        }
        else if ( io )
        {
            io->information(aep_tr("Unknown property \"%1\"").arg(name));
        }
    }

    if ( state == PositionState::Loaded )
        return;

    ScratchFloats scratch;
    const auto& components = static_cast<const PropertyGroup&>(group);
    // A split position makes the components binding. Otherwise they count only when marked as in
    // use, and with neither in use the transform keeps the position it had.
    const bool force = state == PositionState::Split;
    const bool x = load_position_component(io, components, 0, *scratch.first, force);
    const bool y = load_position_component(io, components, 1, *scratch.second, force);
    if ( !force && !x && !y )
        return;

    // The x and y curves may have keyframes at different times, so they are joined into one curve
    // of points. A component that wasn't loaded contributes its scratch value, 0. The scratch
    // properties are declared before the join and so outlive it.
    model::JoinAnimatables join({scratch.first.get(), scratch.second.get()}, model::JoinAnimatables::SkipKeyframes);
    join.load_keyframes(0);
    join.apply_to(&transform->position, [](float px, float py) { return QPointF(px, py); },
                  static_cast<const model::detail::AnimatedProperty<float>*>(scratch.first.get()),
                  static_cast<const model::detail::AnimatedProperty<float>*>(scratch.second.get()));
}

} // namespace orvanth::io::aep
