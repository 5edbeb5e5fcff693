// Motion of the import: where components carry their children through time, for what the
// model bakes frame by frame (skinned paths, clips), and the keys that bake them.

#include <algorithm>
#include <cmath>

#include "io/rive/load_context_p.hpp"
#include "model/shapes/path.hpp"

namespace orvanth::io::rive::detail {

namespace {

/// Far less than a pixel: what a key left out may be off by.
constexpr double shape_tolerance = 1e-3;
/// Keys are at most this many frames apart, so that leaving one out costs few comparisons.
constexpr std::size_t max_run = 60;

bool near(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) <= shape_tolerance && std::abs(a.y() - b.y()) <= shape_tolerance;
}

/// Whether @p at is the shape a straight run from @p from to @p to shows at @p ratio of the way.
bool on_run(const math::bezier::Bezier& from, const math::bezier::Bezier& to, double ratio,
            const math::bezier::Bezier& at)
{
    if ( from.size() != at.size() || to.size() != at.size() )
        return false;
    auto lerp = [ratio](const QPointF& a, const QPointF& b) { return a + (b - a) * ratio; };
    for ( int i = 0; i < at.size(); i++ )
    {
        const math::bezier::Point& p = from.points()[i];
        const math::bezier::Point& q = to.points()[i];
        const math::bezier::Point& r = at.points()[i];
        if ( !near(lerp(p.pos, q.pos), r.pos) || !near(lerp(p.tan_in, q.tan_in), r.tan_in) ||
             !near(lerp(p.tan_out, q.tan_out), r.tan_out) )
            return false;
    }
    return true;
}

} // namespace

void LoadContext::key_shapes(model::Path* shape, const std::vector<double>& times,
                             const std::vector<math::bezier::Bezier>& shapes)
{
    if ( shapes.size() < 2 )
        return;
    // A shape that never changes needs no keys.
    const math::bezier::Bezier& held = shapes.front();
    if ( std::all_of(shapes.begin(), shapes.end(), [&held](const math::bezier::Bezier& other) {
             return on_run(held, held, 0, other);
         }) )
        return;
    auto add_key = [shape, &times, &shapes](std::size_t i) {
        if ( auto keyframe = shape->shape.set_keyframe(times[i], shapes[i]) )
            keyframe->set_transition(model::KeyframeTransition());
    };
    std::size_t kept = 0;
    add_key(kept);
    for ( std::size_t i = 1; i + 1 < shapes.size(); i++ )
    {
        bool skipped = i - kept < max_run;
        const double span = times[i + 1] - times[kept];
        for ( std::size_t j = kept + 1; j <= i && skipped; j++ )
            skipped = on_run(shapes[kept], shapes[i + 1], (times[j] - times[kept]) / span, shapes[j]);
        if ( skipped )
            continue;
        add_key(i);
        kept = i;
    }
    add_key(shapes.size() - 1);
}

std::pair<double, double> LoadContext::played_frames() const
{
    const Artboard& artboard = artboards[building_artboard];
    const double last = length(artboard);
    const double first = artboard.work_start > 0 && double(artboard.work_start) < last ? double(artboard.work_start) : 0;
    return {first, last};
}

std::vector<double> LoadContext::baked_times(double from, double to, const std::set<double>& key_times, bool by_frame)
{
    std::vector<double> times;
    if ( by_frame )
    {
        for ( double frame = from; frame <= to; frame += 1 )
            times.push_back(frame);
        return times;
    }
    for ( double time : key_times )
        if ( time >= from && time <= to )
            times.push_back(time);
    return times;
}

const ObjectAnimations& LoadContext::Motion::animations_of(const Object* object)
{
    auto found = animations.find(object);
    if ( found == animations.end() )
        found = animations.emplace(object, context.load_animations(object)).first;
    return found->second;
}

QTransform LoadContext::Motion::world_at(const Object* object, double time)
{
    if ( std::optional<QTransform> posed = context.posed_world(object, time) )
        return *posed;
    return component_world(object, [this, time](const Object* of, const QString& name, float fallback) {
        return animations_of(of).number_at(name, time, fallback);
    });
}

QTransform LoadContext::Motion::chain_at(const Object* object, const Object* ancestor, double time)
{
    auto number = [this, time](const Object* of, const QString& name, float fallback) {
        return animations_of(of).number_at(name, time, fallback);
    };
    QTransform chain;
    for ( int depth = 0; object && object != ancestor && depth < max_chain; depth++, object = object->parent )
        chain = chain * component_transform(object, number);
    return chain;
}

void LoadContext::Motion::add_own_key_times(const Object* object, const std::vector<QString>& names,
                                             std::set<double>& times)
{
    const ObjectAnimations& found = animations_of(object);
    for ( const QString& name : names )
        for ( const io::detail::PropertyKeyframe& keyframe : found.single(name) )
            times.insert(keyframe.time);
}

void LoadContext::Motion::add_key_times(const Object* object, std::set<double>& times, const Object* ancestor)
{
    // What places a component: the numbers component_transform() reads.
    static const std::set<QString> placing{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("rotation"),
                                           QStringLiteral("scaleX"), QStringLiteral("scaleY"), QStringLiteral("length")};
    for ( int depth = 0; object && object != ancestor && depth < max_chain; depth++, object = object->parent )
    {
        for ( const auto& [name, property] : animations_of(object).properties )
            if ( placing.count(name) )
                for ( const io::detail::PropertyKeyframe& keyframe : property.keyframes )
                    times.insert(keyframe.time);
        // What constrains it may move at any time the artboard plays.
        if ( context.posed_by_constraints(object) )
        {
            const Artboard& artboard = context.artboards[context.building_artboard];
            times.insert(0);
            times.insert(length(artboard));
        }
    }
}

} // namespace orvanth::io::rive::detail
