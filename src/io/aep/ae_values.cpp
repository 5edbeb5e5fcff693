/*
 * Converts stored property values into model ones: normalised outlines into bezier paths, motion
 * tangents into path nodes, and speed and influence pairs into easing curves. It also loads single
 * position components, for which ScratchFloats provides two free-standing float properties with a
 * document and object of their own to live in. Problems are either thrown as exceptions by the
 * converters or sent to the importer's log by the report functions.
 */
#include "io/aep/ae_values.hpp"

#include "model/math/bezier/cubic_bezier_solver.hpp"
#include "model/math/bezier/length_data.hpp"

namespace orvanth::io::aep {

namespace {

constexpr double time_epsilon = 1e-12;
constexpr double speed_epsilon = 1e-12;
/// Samples of the spatial segment when its length is measured.
constexpr int arc_steps = 20;

bool fuzzy_equal(const QPointF& a, const QPointF& b)
{
    return qFuzzyCompare(a.x(), b.x()) && qFuzzyCompare(a.y(), b.y());
}

double first_abs(const std::vector<double>& values)
{
    // Each dimension eases alike in the model: the first one speaks for all, and
    // a norm over them would exceed the unit range.
    return values.empty() ? 0 : std::abs(values.front());
}

} // namespace

math::bezier::Bezier DefaultConverter<math::bezier::Bezier>::operator()(const PropertyValue& value) const
{
    // Throws std::bad_variant_access when the value holds something other than a path.
    const BezierData& data = std::get<BezierData>(value.value);
    std::vector<QPointF> p;
    p.reserve(data.points.size());
    // Stored points are fractions of the bounding box, taken per axis: 0.25 between 10 and 30
    // gives 15.
    for ( const QPointF& t : data.points )
        p.emplace_back(data.minimum.x() * (1 - t.x()) + data.maximum.x() * t.x(),
                       data.minimum.y() * (1 - t.y()) + data.maximum.y() * t.y());

    math::bezier::Bezier bezier;
    bezier.set_closed(data.closed);
    const int n = int(p.size());
    if ( n == 0 )
        return bezier;
    // A handle past the stored points has no data: the node's own position keeps the segment straight.
    auto at = [&](int index, const QPointF& fallback) { return index < n ? p[index] : fallback; };

    std::vector<math::bezier::Point> nodes;
    // Points run node, out handle, next node's in handle, next node. In a closed path of 6 points
    // the nodes are 0 and 3, and point 5 is left over as the in handle of the first node.
    nodes.emplace_back(p[0], p[n - 1], at(1, p[0]), math::bezier::Corner);
    for ( int i = 0; i + 3 < n; i += 3 )
    {
        const QPointF pos = p[i + 3];
        // A closed path may end by repeating its first node. With 7 points, point 6 equals point
        // 0, so it adds no node and only hands its in handle, point 5, to the first one.
        if ( data.closed && i == n - 4 && fuzzy_equal(pos, nodes.front().pos) )
        {
            nodes.front().tan_in = p[i + 2];
            break;
        }
        nodes.emplace_back(pos, p[i + 2], at(i + 4, pos), math::bezier::Corner);
    }
    if ( n == 1 )
        nodes.front().tan_in = p[0];
    return math::bezier::Bezier(std::move(nodes), data.closed);
}

void set_motion_node(model::Keyframe<QPointF>* target, const QPointF& position, const Keyframe& keyframe)
{
    // Keyframe tangents are offsets while the node takes absolute points: position (100, 50) with
    // out tangent (10, 0) gives a handle at (110, 50).
    const math::bezier::Point node(position, position + keyframe.in_tangent, position + keyframe.out_tangent,
                                   math::bezier::Corner);
    target->set_point(node);
}

// Turns speeds and influences into the two inner handles of an easing curve on the unit square, x
// being the share of the time and y the share of the change. Throws InvalidValue when a spatial
// property's two keyframes are not both points or both 3D vectors.
model::KeyframeTransition keyframe_transition(const Property& property, const Keyframe& keyframe, const Keyframe& next)
{
    const double dt = next.time - keyframe.time;
    // Keyframes at the same time leave no span to divide by.
    if ( std::abs(dt) <= time_epsilon )
        return model::KeyframeTransition(model::KeyframeTransition::Linear);

    double distance = 0;
    if ( property.type == PropertyType::CustomValue )
    {
        // Such values have no measurable distance, so the whole change counts as 1.
        distance = 1;
    }
    else if ( property.type == PropertyType::Spatial )
    {
        if ( keyframe.value.type() != next.value.type() ||
             (keyframe.value.type() != PropertyValue::Point && keyframe.value.type() != PropertyValue::Vector3D) )
            throw InvalidValue{};
        // The record's tangents are relative to their keyframe, as in the motion path.
        const QPointF p0 = point_of(keyframe.value);
        const QPointF p3 = point_of(next.value);
        // Speed along a motion path refers to the curve's length, not to the straight line between
        // its ends.
        const math::bezier::CubicBezierSolver<QPointF> segment(p0, p0 + keyframe.out_tangent, p3 + next.in_tangent, p3);
        distance = math::bezier::LengthData(segment, arc_steps).length();
    }
    else
    {
        distance = std::abs(keyframe.value.magnitude() - next.value.magnitude());
    }

    // The segment leaves with this keyframe's ease and arrives with the next one's.
    const double b = std::clamp(first_abs(keyframe.out_influence), 0.0, 1.0);
    const double c = std::clamp(first_abs(next.in_influence), 0.0, 1.0);
    const double s_out = first_abs(keyframe.out_speed);
    const double s_in = first_abs(next.in_speed);
    const double v = distance / dt;

    // Used as they stand when the average speed is zero or not finite: both handles lie on the
    // diagonal, which gives a linear course.
    QPointF before(b, b);
    QPointF after(1 - c, 1 - c);
    if ( std::abs(v) > speed_epsilon && std::isfinite(v) )
    {
        // A handle's height is its influence times its speed over the average speed. A change of
        // 100 in 2 time units averages 50, so influence 0.5 at speed 25 gives the handle (0.5,
        // 0.25). Only the influence is clamped, so a high speed may push y outside 0 to 1.
        before.setY(b * s_out / v);
        after.setY(1 - c * s_in / v);
    }
    if ( !std::isfinite(before.y()) || !std::isfinite(after.y()) )
        return model::KeyframeTransition(model::KeyframeTransition::Linear);
    return model::KeyframeTransition(before, after, false);
}

// Both properties start at 0 and get the full float range. It begins at lowest(), since min() is
// the smallest positive float and would shut out negative positions.
ScratchFloats::ScratchFloats()
    : document(std::make_unique<model::Document>()),
      object(std::make_unique<model::Object>(document.get())),
      first(std::make_unique<model::AnimatedProperty<float>>(object.get(), QString(), 0, model::detail::AnimatedProperty<float>::change_callback_type{},
                                                             std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max())),
      second(std::make_unique<model::AnimatedProperty<float>>(object.get(), QString(), 0, model::detail::AnimatedProperty<float>::change_callback_type{},
                                                              std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()))
{}

ScratchFloats::~ScratchFloats()
{
    // The properties go before the object that owns them, the object before its document.
    first.reset();
    second.reset();
    // The document is left to its own member destructor, which runs after this body.
    object.reset();
}

bool load_position_component(ImportExport* ie, const PropertyGroup& group, int index,
                             model::detail::AnimatedProperty<float>& target, bool force)
{
    const PropertyPair* pair = group.get_pair(QStringLiteral("ADBE Position_%1").arg(index));
    if ( !pair || !pair->value || pair->value->class_type() != PropertyBase::Property )
        return false;
    // Without force, a component not marked as in use counts as absent.
    if ( !force && !static_cast<const Property&>(*pair->value).in_use )
        return false;
    // The result is true once the property is found and handed on, whether or not its value could
    // be used.
    load_property_check(ie, target, *pair->value, pair->match_name, DefaultConverter<float>());
    return true;
}

namespace detail {

// Only this report is an error, the other three are warnings. All four accept a null importer and
// then stay silent.
void report_invalid(ImportExport* ie, const QString& name)
{
    if ( ie )
        ie->error(aep_tr("Invalid value for %1").arg(name));
}

void report_not_property(ImportExport* ie, const QString& name)
{
    if ( ie )
        ie->warning(aep_tr("Expected property for %1").arg(name));
}

void report_unknown_enum(ImportExport* ie, const QString& name, double value)
{
    if ( ie )
        ie->warning(aep_tr("Unknown value %1 for %2").arg(value).arg(name));
}

void report_missing_value(ImportExport* ie, const QString& name)
{
    if ( ie )
        ie->warning(aep_tr("Missing value for %1").arg(name));
}

} // namespace detail

} // namespace orvanth::io::aep
