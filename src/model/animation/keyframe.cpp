#include "model/animation/keyframe.hpp"

#include <algorithm>
#include <cmath>

#include "model/math/bezier/length_data.hpp"
#include "model/math/fuzzy.hpp"

namespace orvanth::model {

namespace {

// Motion path segments are measured with this many samples.
constexpr int path_length_steps = 20;

using math::bezier::CubicBezierSolver;
using math::bezier::LengthData;
using math::bezier::Point;

CubicBezierSolver<QPointF> path_segment(const Point& from, const Point& to)
{
    return CubicBezierSolver<QPointF>(from.pos, from.tan_out, to.tan_in, to.pos);
}

/// Curve parameter at which a fraction of the segment's length is reached.
double parameter_at_length_ratio(const CubicBezierSolver<QPointF>& segment, double ratio)
{
    return LengthData(segment, path_length_steps).at_ratio(ratio).ratio;
}

} // namespace

// --- KeyframeBase ------------------------------------------------------------

KeyframeBase::KeyframeBase(FrameTime time)
    : time_(time)
{
}

void KeyframeBase::set_transition(const KeyframeTransition& transition)
{
    transition_ = transition;
    Q_EMIT transition_changed(transition_.before_descriptive(), transition_.after_descriptive());
}

std::unique_ptr<KeyframeBase> KeyframeBase::clone() const
{
    auto copy = do_clone();
    copy->set_transition(transition_);
    return copy;
}

std::vector<std::unique_ptr<KeyframeBase>> KeyframeBase::split(const KeyframeBase* other, std::vector<double> cuts) const
{
    std::vector<std::unique_ptr<KeyframeBase>> result;

    auto unchanged = [&]{
        result.clear();
        result.push_back(clone());
        result.push_back(other->clone());
        return std::move(result);
    };

    if ( transition_.hold() )
        return unchanged();

    auto split = splitter(other);
    result.reserve(cuts.size() + 2);

    double previous_t = 0;
    QPointF previous_point(0, 0);
    std::unique_ptr<KeyframeBase> pending;
    const KeyframeBase* cut_next = this;

    for ( double t : cuts )
    {
        // Cuts this close to the start of the curve are no cuts at all.
        if ( math::fuzzy_is_null(t) )
            continue;
        // A cut that does not move forward, or reaches the end, would divide the
        // remaining curve by zero: it cannot be a cut inside the stretch.
        if ( !(t > previous_t) || !(t < 1) )
            continue;

        auto halves = cut_next->transition().split_t((t - previous_t) / (1 - previous_t));
        QPointF point = transition_.bezier().solve(t);
        split->step(point);

        auto left = split->left(previous_point);
        left->set_transition(halves.first);
        pending = split->right(point);
        pending->set_transition(halves.second);

        result.push_back(std::move(left));
        cut_next = pending.get();
        previous_t = t;
        previous_point = point;
    }

    // Without a usable cut the stretch stays as it is.
    if ( !pending )
        return unchanged();

    result.push_back(std::move(pending));
    auto last = split->last();
    last->set_transition(other->transition());
    result.push_back(std::move(last));
    return result;
}

// --- Keyframe<QPointF> -------------------------------------------------------

Keyframe<QPointF>::Keyframe(FrameTime time, const QPointF& value)
    : KeyframeBase(time), point_(value), linear_(true)
{
}

Keyframe<QPointF>::Keyframe(FrameTime time, const Point& point)
    : KeyframeBase(time), point_(point), linear_(point_is_linear(point))
{
}

void Keyframe<QPointF>::set(const QPointF& value)
{
    point_.translate(value - point_.pos);
}

void Keyframe<QPointF>::set_point(const Point& point)
{
    point_ = point;
    linear_ = point_is_linear(point);
}

bool Keyframe<QPointF>::point_is_linear(const Point& point)
{
    return point.tan_in == point.pos && point.tan_out == point.pos;
}

QVariant Keyframe<QPointF>::value() const
{
    return QVariant::fromValue(point_.pos);
}

bool Keyframe<QPointF>::set_value(const QVariant& value)
{
    if ( value.metaType().id() == QMetaType::QPointF )
    {
        set(value.toPointF());
        return true;
    }

    if ( auto point = detail::variant_cast<Point>(value) )
    {
        set_point(*point);
        return true;
    }

    return false;
}

QPointF Keyframe<QPointF>::lerp(const Keyframe& next, double ratio) const
{
    double factor = transition().lerp_factor(ratio);
    if ( linear_ && next.linear_ )
        return math::lerp(point_.pos, next.point_.pos, factor);

    auto segment = path_segment(point_, next.point_);
    return segment.solve(parameter_at_length_ratio(segment, factor));
}

std::unique_ptr<KeyframeBase> Keyframe<QPointF>::do_clone() const
{
    return std::make_unique<Keyframe>(time(), point_);
}

std::unique_ptr<KeyframeBase::KeyframeSplitter> Keyframe<QPointF>::splitter(const KeyframeBase* other) const
{
    return std::make_unique<PointKeyframeSplitter>(this, static_cast<const Keyframe*>(other));
}

// --- PointKeyframeSplitter ---------------------------------------------------

Keyframe<QPointF>::PointKeyframeSplitter::PointKeyframeSplitter(const Keyframe* a, const Keyframe* b)
    : a(a),
      b(b),
      remaining(path_segment(a->point_, b->point_)),
      start_handle(a->point_.tan_in),
      end_handle(b->point_.tan_in),
      // Straight between two straight nodes, as the animation itself moves.
      linear(a->linear_ && b->linear_)
{
}

void Keyframe<QPointF>::PointKeyframeSplitter::step(const QPointF& point)
{
    if ( linear )
        return;

    /*
     * The animation covers the fraction y of the segment's length, not its curve
     * parameter y: cut where that length is reached, so that the new node lies where
     * the uncut animation is at that time. Cuts of a de Casteljau piece map linearly
     * onto the parameters of the whole segment.
     */
    double y = std::clamp(point.y(), 0., 1.);
    double t = parameter_at_length_ratio(path_segment(a->point_, b->point_), y);
    double local = previous_ratio >= 1 ? 0 : (t - previous_ratio) / (1 - previous_ratio);

    auto halves = remaining.split(local);
    const auto& f = halves.first;
    const auto& s = halves.second;
    // The piece's start keeps the handle that arrives at it from the previous piece.
    point_before = Point(f[0], start_handle, f[1], math::bezier::Corner);
    point_after = Point(f[3], f[2], s[1], math::bezier::Corner);
    start_handle = f[2];
    end_handle = s[2];
    remaining = CubicBezierSolver<QPointF>(s);
    previous_ratio = t;
}

std::unique_ptr<KeyframeBase> Keyframe<QPointF>::PointKeyframeSplitter::make(const QPointF& ratios, const Point& point) const
{
    FrameTime time = a->time() * (1 - ratios.x()) + b->time() * ratios.x();
    if ( linear )
        return std::make_unique<Keyframe>(time, math::lerp(a->point_.pos, b->point_.pos, ratios.y()));
    return std::make_unique<Keyframe>(time, point);
}

std::unique_ptr<KeyframeBase> Keyframe<QPointF>::PointKeyframeSplitter::left(const QPointF& point) const
{
    return make(point, point_before);
}

std::unique_ptr<KeyframeBase> Keyframe<QPointF>::PointKeyframeSplitter::right(const QPointF& point) const
{
    return make(point, point_after);
}

std::unique_ptr<KeyframeBase> Keyframe<QPointF>::PointKeyframeSplitter::last() const
{
    if ( linear )
        return b->clone();
    return std::make_unique<Keyframe>(
        b->time(), Point(b->point_.pos, end_handle, b->point_.tan_out, b->point_.type)
    );
}

} // namespace orvanth::model
