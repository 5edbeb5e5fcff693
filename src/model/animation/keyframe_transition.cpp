#include "model/animation/keyframe_transition.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/math/fuzzy.hpp"
#include "model/math/roots.hpp"

namespace orvanth::model {

namespace {

const QPointF curve_start(0, 0);
const QPointF curve_end(1, 1);

using math::fuzzy_is_null;

bool is_one(double v) { return math::fuzzy_compare(v, 1); }

// Single precision, for the end of a holding stretch.
bool float_is_one(double v) { return math::float_fuzzy_compare(float(v), 1.f); }

using Descriptive = KeyframeTransition::Descriptive;

/*
 * The shape a handle gives its end of the curve. The two ends mirror each other: the
 * start flattens at 0 and overshoots below it, the end flattens at 1 and overshoots
 * above it, and a fast start leans up where a fast end leans down.
 */
Descriptive describe_handle(const QPointF& p, bool at_end)
{
    if ( std::abs(p.x() - p.y()) <= math::fuzzy_zero )
        return KeyframeTransition::Linear;
    if ( p.y() == (at_end ? 1 : 0) )
        return KeyframeTransition::Ease;
    if ( at_end ? p.y() > 1 : p.y() < 0 )
        return KeyframeTransition::Overshoot;
    if ( at_end ? p.x() > p.y() : p.x() < p.y() )
        return KeyframeTransition::Fast;
    return KeyframeTransition::Custom;
}

/// The handles each preset shape puts at the start and at the end of the curve.
struct PresetHandles
{
    QPointF before;
    QPointF after;
};

std::optional<PresetHandles> preset_handles(Descriptive d)
{
    switch ( d )
    {
        case KeyframeTransition::Linear:
            return PresetHandles{{1. / 3., 1. / 3.}, {2. / 3., 2. / 3.}};
        case KeyframeTransition::Ease:
            return PresetHandles{{1. / 3., 0}, {2. / 3., 1}};
        case KeyframeTransition::Fast:
            return PresetHandles{{1. / 6., 1. / 3.}, {5. / 6., 2. / 3.}};
        case KeyframeTransition::Overshoot:
            return PresetHandles{{2. / 3., -1. / 3.}, {1. / 3., 4. / 3.}};
        default:
            return {};
    }
}

/*
 * Gives one end of @p transition a descriptive shape: Hold holds, a preset moves that
 * end's handle, Custom keeps the handle and ends a hold; an unknown value does nothing.
 */
void set_descriptive(KeyframeTransition& transition, Descriptive d, bool at_end)
{
    if ( d == KeyframeTransition::Hold )
    {
        transition.set_hold(true);
        return;
    }
    if ( std::optional<PresetHandles> handles = preset_handles(d) )
    {
        if ( at_end )
            transition.set_after(handles->after);
        else
            transition.set_before(handles->before);
    }
    else if ( d != KeyframeTransition::Custom )
    {
        return;
    }
    transition.set_hold(false);
}

// A time ratio outside [0, 1] (NaN included) is clamped into it.
QPointF clamp_x(const QPointF& p)
{
    double x = p.x();
    if ( x > 1 )
        x = 1;
    else if ( !(x >= 0) )
        x = 0;
    return QPointF(x, p.y());
}

/*
 * Renormalising a half of the curve divides by the size of the half's box. That size
 * is zero when an overshooting curve is cut where its value is back at 0 or 1; the two
 * ends of that half then have the same value, so any finite handle animates the same:
 * keep the offset unscaled instead of making it infinite.
 */
double normalise(double offset, double size)
{
    return fuzzy_is_null(size) ? offset : offset / size;
}

} // namespace

KeyframeTransition::KeyframeTransition()
    : bezier_(curve_start, curve_start, curve_end, curve_end)
{
}

KeyframeTransition::KeyframeTransition(const QPointF& before, const QPointF& after, bool hold)
    : bezier_(curve_start, before, after, curve_end), hold_(hold)
{
}

KeyframeTransition::KeyframeTransition(Descriptive before, Descriptive after)
    : KeyframeTransition()
{
    set_before_descriptive(before);
    set_after_descriptive(after);
}

KeyframeTransition::KeyframeTransition(Descriptive both)
    : KeyframeTransition(both, both)
{
}

KeyframeTransition::Descriptive KeyframeTransition::before_descriptive() const
{
    return hold_ ? Hold : describe_handle(before(), false);
}

KeyframeTransition::Descriptive KeyframeTransition::after_descriptive() const
{
    return hold_ ? Hold : describe_handle(after(), true);
}

void KeyframeTransition::set_before(const QPointF& before)
{
    set_handles(before, after());
}

void KeyframeTransition::set_after(const QPointF& after)
{
    set_handles(before(), after);
}

void KeyframeTransition::set_handles(const QPointF& before, const QPointF& after)
{
    bezier_ = Solver(curve_start, clamp_x(before), clamp_x(after), curve_end);
}

void KeyframeTransition::set_before_descriptive(Descriptive d)
{
    set_descriptive(*this, d, false);
}

void KeyframeTransition::set_after_descriptive(Descriptive d)
{
    set_descriptive(*this, d, true);
}

double KeyframeTransition::parameter_at(double ratio) const
{
    const QPointF& a = bezier_.a();
    const QPointF& b = bezier_.b();
    const QPointF& c = bezier_.c();
    const QPointF& d = bezier_.d();

    for ( double t : math::cubic_root_set(a.x(), b.x(), c.x(), d.x() - ratio) )
    {
        if ( t >= 0 && t <= 1 )
            return t;
        if ( fuzzy_is_null(t) )
            return 0;
        if ( is_one(t) )
            return 1;
    }
    return -1;
}

double KeyframeTransition::lerp_factor(double ratio) const
{
    if ( hold_ )
        return ratio >= 1 || float_is_one(ratio) ? 1 : 0;

    if ( ratio <= 0 )
        return 0;
    if ( ratio >= 1 )
        return 1;

    double t = parameter_at(ratio);
    return bezier_.solve_component(t, 1);
}

double KeyframeTransition::bezier_parameter(double ratio) const
{
    // A holding transition stays at its start until the next keyframe, even at ratio 1.
    if ( ratio <= 0 || hold_ )
        return 0;
    if ( ratio >= 1 )
        return 1;
    return parameter_at(ratio);
}

std::pair<KeyframeTransition, KeyframeTransition> KeyframeTransition::split(double ratio) const
{
    return split_t(parameter_at(ratio));
}

std::pair<KeyframeTransition, KeyframeTransition> KeyframeTransition::split_t(double t) const
{
    if ( hold_ )
    {
        KeyframeTransition held;
        held.set_hold(true);
        return {held, held};
    }

    if ( fuzzy_is_null(t) )
        return {KeyframeTransition(), *this};

    if ( is_one(t) )
        return {*this, KeyframeTransition()};

    QPointF cut = bezier_.solve(t);
    double x = cut.x();
    double y = cut.y();
    auto halves = bezier_.split(t);
    const auto& left = halves.first;
    const auto& right = halves.second;

    KeyframeTransition first(
        QPointF(normalise(left[1].x(), x), normalise(left[1].y(), y)),
        QPointF(normalise(left[2].x(), x), normalise(left[2].y(), y))
    );
    KeyframeTransition second(
        QPointF(normalise(right[1].x() - x, 1 - x), normalise(right[1].y() - y, 1 - y)),
        QPointF(normalise(right[2].x() - x, 1 - x), normalise(right[2].y() - y, 1 - y))
    );
    return {first, second};
}

} // namespace orvanth::model
