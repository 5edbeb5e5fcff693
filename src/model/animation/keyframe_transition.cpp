#include "model/animation/keyframe_transition.hpp"

#include <algorithm>
#include <cmath>

#include "model/math/roots.hpp"

namespace orvanth::model {

namespace {

// Doubles compare as Qt's fuzzy rules do.
constexpr double fuzzy_zero = 1e-12;
constexpr double fuzzy_scale = 1e12;
// Single-precision relative tolerance, for the end of a holding stretch.
constexpr float float_fuzzy_scale = 100000.f;

const QPointF curve_start(0, 0);
const QPointF curve_end(1, 1);

bool is_null(double v) { return std::abs(v) <= fuzzy_zero; }

bool is_one(double v) { return std::abs(v - 1) * fuzzy_scale <= std::min(std::abs(v), 1.0); }

bool float_is_one(double v)
{
    float f = float(v);
    return std::abs(f - 1.f) * float_fuzzy_scale <= std::min(std::abs(f), 1.f);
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
    return is_null(size) ? offset : offset / size;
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
    if ( hold_ )
        return Hold;

    QPointF p = before();
    if ( std::abs(p.x() - p.y()) <= fuzzy_zero )
        return Linear;
    if ( p.y() == 0 )
        return Ease;
    if ( p.y() < 0 )
        return Overshoot;
    if ( p.x() < p.y() )
        return Fast;
    return Custom;
}

KeyframeTransition::Descriptive KeyframeTransition::after_descriptive() const
{
    if ( hold_ )
        return Hold;

    QPointF p = after();
    if ( std::abs(p.x() - p.y()) <= fuzzy_zero )
        return Linear;
    if ( p.y() == 1 )
        return Ease;
    if ( p.y() > 1 )
        return Overshoot;
    if ( p.x() > p.y() )
        return Fast;
    return Custom;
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
    switch ( d )
    {
        case Hold:
            hold_ = true;
            return;
        case Linear:
            set_before(QPointF(1. / 3., 1. / 3.));
            break;
        case Ease:
            set_before(QPointF(1. / 3., 0));
            break;
        case Fast:
            set_before(QPointF(1. / 6., 1. / 3.));
            break;
        case Overshoot:
            set_before(QPointF(2. / 3., -1. / 3.));
            break;
        case Custom:
            break;
        default:
            return;
    }
    hold_ = false;
}

void KeyframeTransition::set_after_descriptive(Descriptive d)
{
    switch ( d )
    {
        case Hold:
            hold_ = true;
            return;
        case Linear:
            set_after(QPointF(2. / 3., 2. / 3.));
            break;
        case Ease:
            set_after(QPointF(2. / 3., 1));
            break;
        case Fast:
            set_after(QPointF(5. / 6., 2. / 3.));
            break;
        case Overshoot:
            set_after(QPointF(1. / 3., 4. / 3.));
            break;
        case Custom:
            break;
        default:
            return;
    }
    hold_ = false;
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
        if ( is_null(t) )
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

    if ( is_null(t) )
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

#include "moc_keyframe_transition.cpp"
