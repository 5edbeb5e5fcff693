// Constraints of the import: the model has none, so the world transform the Rive runtime
// gives a constrained node is worked out here, frame by frame, and baked into the local
// transform the node is built with.

#include <cmath>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <unordered_map>

#include "io/rive/load_context_p.hpp"
#include "model/transform.hpp"

namespace orvanth::io::rive::detail {

namespace {

constexpr double degrees_per_radian = 180.0 / M_PI;
/// Chains of parents and targets deeper than this are damage, not drawings.
constexpr int max_chain = 256;
/// Longer stretches than this are not keyed frame by frame.
constexpr int max_frames = 10000;
/// Transform spaces of a constraint.
constexpr quint64 world_space = 0;
constexpr quint64 local_space = 1;

/// An affine matrix as Rive writes it: x' = a x + c y + tx, y' = b x + d y + ty.
struct Mat2D
{
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// This after @p o: o is applied first.
    Mat2D operator*(const Mat2D& o) const
    {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    QPointF map(const QPointF& p) const { return {a * p.x() + c * p.y() + tx, b * p.x() + d * p.y() + ty}; }

    std::optional<Mat2D> inverted() const
    {
        const double det = a * d - b * c;
        if ( det == 0 || !std::isfinite(det) )
            return {};
        const double inv = 1 / det;
        return Mat2D{d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

/// A matrix taken apart as the runtime does: translation, rotation, scale and skew.
struct Components
{
    double x = 0, y = 0, rotation = 0, scale_x = 1, scale_y = 1, skew = 0;
};

Components decompose(const Mat2D& m)
{
    Components out;
    out.x = m.tx;
    out.y = m.ty;
    out.rotation = std::atan2(m.b, m.a);
    const double denominator = m.a * m.a + m.b * m.b;
    out.scale_x = std::sqrt(denominator);
    out.scale_y = out.scale_x != 0 ? (m.a * m.d - m.c * m.b) / out.scale_x : 0;
    out.skew = std::atan2(m.a * m.c + m.b * m.d, denominator);
    return out;
}

Mat2D compose(const Components& c)
{
    const double cos = std::cos(c.rotation);
    const double sin = std::sin(c.rotation);
    Mat2D m{cos * c.scale_x, sin * c.scale_x, -sin * c.scale_y, cos * c.scale_y, c.x, c.y};
    if ( c.skew != 0 )
    {
        const double tan = std::tan(c.skew);
        m.c += m.a * tan;
        m.d += m.b * tan;
    }
    return m;
}

/// The turn from @p from to @p to the short way round, as the runtime mixes angles.
double angle_difference(double from, double to)
{
    double diff = std::fmod(to, 2 * M_PI) - std::fmod(from, 2 * M_PI);
    if ( diff > M_PI )
        diff -= 2 * M_PI;
    else if ( diff < -M_PI )
        diff += 2 * M_PI;
    return diff;
}

bool is_constraint(const Object* object)
{
    switch ( object->type_id() )
    {
        case TypeId::TranslationConstraint:
        case TypeId::ScaleConstraint:
        case TypeId::RotationConstraint:
        case TypeId::TransformConstraint:
            return true;
        default:
            return false;
    }
}

/// The world transforms of an artboard's nodes at one frame after another, constraints applied.
class Poser
{
public:
    Poser(const std::vector<Object*>& ids, const std::function<ObjectAnimations(const Object*)>& load)
        : ids(ids), load(load)
    {}

    void set_frame(double time)
    {
        frame = time;
        worlds.clear();
    }

    /// The node's transform in its parent's space, from its own values.
    Components local(const Object* object)
    {
        Components c;
        if ( object->type_id() == TypeId::Bone )
        {
            // A bone starts at the tip of the bone it hangs from.
            if ( object->parent && object->parent->type()->inherits(TypeId::Bone) )
                c.x = number(object->parent, QStringLiteral("length"), 0);
        }
        else
        {
            c.x = number(object, QStringLiteral("x"), 0);
            c.y = number(object, QStringLiteral("y"), 0);
        }
        c.rotation = number(object, QStringLiteral("rotation"), 0);
        c.scale_x = number(object, QStringLiteral("scaleX"), 1);
        c.scale_y = number(object, QStringLiteral("scaleY"), 1);
        return c;
    }

    Mat2D world(const Object* object, int depth = 0)
    {
        if ( !has_transform(object) || depth > max_chain )
            return {};
        auto found = worlds.find(object);
        if ( found != worlds.end() )
            return found->second;
        // A node met again while its own world is being found depends on itself: the
        // runtime cannot order that either, and it is taken unconstrained.
        const bool cycle = !busy.insert(object).second;
        Mat2D world = parent_world(object, depth) * compose(local(object));
        if ( !cycle )
        {
            for ( const Object* child : object->children )
                if ( is_constraint(child) )
                    world = constrain(child, object, world, depth);
            busy.erase(object);
            worlds[object] = world;
        }
        return world;
    }

    Mat2D parent_world(const Object* object, int depth)
    {
        return object->parent ? world(object->parent, depth + 1) : Mat2D();
    }

    double number(const Object* object, const QString& name, float fallback)
    {
        return animations(object).number_at(name, frame, fallback);
    }

private:
    static bool has_transform(const Object* object)
    {
        return object->type_id() != TypeId::Artboard && object->type()->inherits(TypeId::TransformComponent);
    }

    const ObjectAnimations& animations(const Object* object)
    {
        auto found = cache.find(object);
        if ( found == cache.end() )
            found = cache.emplace(object, load(object)).first;
        return found->second;
    }

    static bool flag(const Object* object, const QString& name, bool fallback)
    {
        return object->get<bool>(name, fallback);
    }

    const Object* target_of(const Object* constraint)
    {
        if ( !constraint->has(QStringLiteral("targetId")) )
            return nullptr;
        const quint64 id = constraint->get<quint64>(QStringLiteral("targetId"), 0);
        const Object* target = id < ids.size() ? ids[id] : nullptr;
        return target && has_transform(target) ? target : nullptr;
    }

    Mat2D constrain(const Object* constraint, const Object* object, const Mat2D& world, int depth)
    {
        const Object* target = target_of(constraint);
        switch ( constraint->type_id() )
        {
            case TypeId::TranslationConstraint:
                return translate(constraint, object, target, world, depth);
            case TypeId::ScaleConstraint:
            case TypeId::RotationConstraint:
                return turn_or_scale(constraint, object, target, world, depth);
            case TypeId::TransformConstraint:
                return copy_transform(constraint, object, target, world, depth);
            default:
                return world;
        }
    }

    /// The target's world transform, or the one in its parent's space; none when that space is flat.
    std::optional<Mat2D> source(const Object* constraint, const Object* target, int depth)
    {
        const Mat2D world = this->world(target, depth + 1);
        if ( constraint->get<quint64>(QStringLiteral("sourceSpaceValue"), world_space) != local_space )
            return world;
        const std::optional<Mat2D> inverse = parent_world(target, depth + 1).inverted();
        if ( !inverse )
            return {};
        return *inverse * world;
    }

    bool dest_local(const Object* constraint)
    {
        return constraint->get<quint64>(QStringLiteral("destSpaceValue"), world_space) == local_space;
    }

    bool clamp_local(const Object* constraint)
    {
        return constraint->get<quint64>(QStringLiteral("minMaxSpaceValue"), world_space) == local_space;
    }

    /// Clamps @p value by the constraint's limits named by @p suffix ("" or "Y").
    double clamp(const Object* constraint, double value, const QString& suffix)
    {
        if ( constraint->get<bool>(QStringLiteral("max") + suffix, false) )
            value = std::min(value, number(constraint, QStringLiteral("maxValue") + suffix, 0));
        if ( constraint->get<bool>(QStringLiteral("min") + suffix, false) )
            value = std::max(value, number(constraint, QStringLiteral("minValue") + suffix, 0));
        return value;
    }

    /**
     * One value a constraint copies from its target: @p from times the copy factor, with the
     * node's own @p mine added, or multiplied for scales, when it offsets; @p kept when it
     * does not copy that value.
     */
    double copy_value(const Object* constraint, bool y, double from, double mine, double kept, bool multiply)
    {
        const QString suffix = y ? QStringLiteral("Y") : QString();
        if ( !flag(constraint, QStringLiteral("doesCopy") + suffix, true) )
            return kept;
        const double copied = from * number(constraint, QStringLiteral("copyFactor") + suffix, 1);
        if ( !flag(constraint, QStringLiteral("offset"), false) )
            return copied;
        return multiply ? copied * mine : copied + mine;
    }

    Mat2D translate(const Object* constraint, const Object* object, const Object* target, const Mat2D& world, int depth)
    {
        const QPointF own(world.tx, world.ty);
        QPointF moved = own;
        const Mat2D parent = parent_world(object, depth);
        if ( target )
        {
            const std::optional<Mat2D> from = source(constraint, target, depth);
            if ( !from )
                return world;
            const bool into_parent = dest_local(constraint);
            const Components mine = local(object);
            const double x = copy_value(constraint, false, from->tx, mine.x, into_parent ? 0 : own.x(), false);
            const double y = copy_value(constraint, true, from->ty, mine.y, into_parent ? 0 : own.y(), false);
            moved = into_parent ? parent.map(QPointF(x, y)) : QPointF(x, y);
        }
        const bool in_parent = clamp_local(constraint);
        if ( in_parent )
        {
            const std::optional<Mat2D> inverse = parent.inverted();
            if ( !inverse )
                return world;
            moved = inverse->map(moved);
        }
        moved = QPointF(clamp(constraint, moved.x(), QString()), clamp(constraint, moved.y(), QStringLiteral("Y")));
        if ( in_parent )
            moved = parent.map(moved);
        const double t = number(constraint, QStringLiteral("strength"), 1);
        Mat2D out = world;
        out.tx = own.x() * (1 - t) + moved.x() * t;
        out.ty = own.y() * (1 - t) + moved.y() * t;
        return out;
    }

    /// Rotation and scale constraints copy one component each, mixed alike.
    Mat2D turn_or_scale(const Object* constraint, const Object* object, const Object* target, const Mat2D& world,
                        int depth)
    {
        const bool rotation = constraint->type_id() == TypeId::RotationConstraint;
        const Components own = decompose(world);
        Components copied = own;
        const Mat2D parent = parent_world(object, depth);
        if ( target )
        {
            const std::optional<Mat2D> from = source(constraint, target, depth);
            if ( !from )
                return world;
            copied = decompose(*from);
            const bool into_parent = dest_local(constraint);
            const Components mine = local(object);
            if ( rotation )
            {
                copied.rotation = copy_value(constraint, false, copied.rotation, mine.rotation,
                                             into_parent ? 0 : own.rotation, false);
            }
            else
            {
                copied.scale_x = copy_value(constraint, false, copied.scale_x, mine.scale_x,
                                            into_parent ? 1 : own.scale_x, true);
                copied.scale_y = copy_value(constraint, true, copied.scale_y, mine.scale_y,
                                            into_parent ? 1 : own.scale_y, true);
            }
            if ( into_parent )
                copied = decompose(parent * compose(copied));
        }
        const bool in_parent = clamp_local(constraint);
        if ( in_parent )
        {
            const std::optional<Mat2D> inverse = parent.inverted();
            if ( !inverse )
                return world;
            copied = decompose(*inverse * compose(copied));
        }
        if ( rotation )
        {
            copied.rotation = clamp(constraint, copied.rotation, QString());
        }
        else
        {
            copied.scale_x = clamp(constraint, copied.scale_x, QString());
            copied.scale_y = clamp(constraint, copied.scale_y, QStringLiteral("Y"));
        }
        if ( in_parent )
            copied = decompose(parent * compose(copied));

        const double t = number(constraint, QStringLiteral("strength"), 1);
        Components out = own;
        if ( rotation )
        {
            out.rotation = own.rotation + angle_difference(own.rotation, copied.rotation) * t;
        }
        else
        {
            out.scale_x = own.scale_x * (1 - t) + copied.scale_x * t;
            out.scale_y = own.scale_y * (1 - t) + copied.scale_y * t;
        }
        return compose(out);
    }

    Mat2D copy_transform(const Object* constraint, const Object* object, const Object* target, const Mat2D& world,
                         int depth)
    {
        if ( !target )
            return world;
        std::optional<Mat2D> from = source(constraint, target, depth);
        if ( !from )
            return world;
        if ( dest_local(constraint) )
            from = parent_world(object, depth) * *from;
        const Components own = decompose(world);
        const Components copied = decompose(*from);
        const double t = number(constraint, QStringLiteral("strength"), 1);
        auto mix = [t](double a, double b) { return a * (1 - t) + b * t; };
        Components out;
        out.rotation = own.rotation + angle_difference(own.rotation, copied.rotation) * t;
        out.x = mix(own.x, copied.x);
        out.y = mix(own.y, copied.y);
        out.scale_x = mix(own.scale_x, copied.scale_x);
        out.scale_y = mix(own.scale_y, copied.scale_y);
        out.skew = mix(own.skew, copied.skew);
        return compose(out);
    }

    const std::vector<Object*>& ids;
    std::function<ObjectAnimations(const Object*)> load;
    std::unordered_map<const Object*, ObjectAnimations> cache;
    std::unordered_map<const Object*, Mat2D> worlds;
    std::set<const Object*> busy;
    double frame = 0;
};

/// Whether @p a and @p b differ by more than drawing could show.
bool differs(double a, double b)
{
    return std::abs(a - b) > 1e-4 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

} // namespace

void LoadContext::bake_constraints(const Artboard& artboard)
{
    baked_transforms.clear();
    std::vector<const Object*> constrained;
    for ( const Object* object : artboard.ids )
        if ( object && object->type_id() != TypeId::Artboard && object->type()->inherits(TypeId::TransformComponent) )
            for ( const Object* child : object->children )
                if ( is_constraint(child) )
                {
                    constrained.push_back(object);
                    break;
                }
    if ( constrained.empty() )
        return;

    // Keys of the animation were warned about as the shapes were read: not again here.
    Poser poser(artboard.ids, [this](const Object* object) {
        const bool was_quiet = quiet;
        quiet = true;
        ObjectAnimations animations = load_animations(object);
        quiet = was_quiet;
        return animations;
    });

    // A still, or an animation too long to key frame by frame, is posed at its start.
    const float last = length(artboard);
    const bool animated = artboard.duration != 0 || artboard.last_keyframe != 0;
    const int count = animated && last <= max_frames ? int(std::floor(last)) + 1 : 1;

    struct Pose
    {
        Components built;
        Components own;
    };
    std::map<const Object*, std::vector<Pose>> poses;
    for ( int frame = 0; frame < count; frame++ )
    {
        poser.set_frame(frame);
        for ( const Object* object : constrained )
        {
            Pose pose;
            pose.own = poser.local(object);
            const std::optional<Mat2D> inverse = poser.parent_world(object, 0).inverted();
            pose.built = inverse ? decompose(*inverse * poser.world(object)) : pose.own;
            // The model turns without wrapping: each frame turns the short way from the one before.
            auto& list = poses[object];
            if ( !list.empty() )
                pose.built.rotation = list.back().built.rotation +
                                      angle_difference(list.back().built.rotation, pose.built.rotation);
            list.push_back(pose);
        }
    }

    for ( const auto& [object, list] : poses )
    {
        BakedTransform baked;
        for ( int frame = 0; frame < int(list.size()); frame++ )
        {
            const Pose& pose = list[frame];
            baked.frames.push_back(frame);
            baked.position.emplace_back(pose.built.x, pose.built.y);
            baked.rotation.push_back(pose.built.rotation * degrees_per_radian);
            baked.scale.emplace_back(float(pose.built.scale_x), float(pose.built.scale_y));
            // What the constraints leave as the node's own values keeps the node's own keys.
            baked.position_baked = baked.position_baked || differs(pose.built.x, pose.own.x) ||
                                   differs(pose.built.y, pose.own.y);
            baked.rotation_baked = baked.rotation_baked ||
                                   differs(std::remainder(pose.built.rotation - pose.own.rotation, 2 * M_PI), 0);
            baked.scale_baked = baked.scale_baked || differs(pose.built.scale_x, pose.own.scale_x) ||
                                differs(pose.built.scale_y, pose.own.scale_y);
        }
        if ( baked.position_baked || baked.rotation_baked || baked.scale_baked )
            baked_transforms.emplace(object, std::move(baked));
    }
}

namespace {

/// Sets @p property to @p values at @p frames: statically when they do not change, else
/// with a key wherever a value differs from a neighbour's.
template<class Property, class Value, class Differs>
void set_baked(Property& property, const std::vector<double>& frames, const std::vector<Value>& values,
               const Differs& value_differs)
{
    property.clear_keyframes();
    bool changes = false;
    for ( std::size_t i = 1; i < values.size(); i++ )
        changes = changes || value_differs(values[i], values[0]);
    property.set_value(QVariant::fromValue(values[0]));
    if ( !changes )
        return;
    for ( std::size_t i = 0; i < values.size(); i++ )
    {
        const bool inner = i > 0 && i + 1 < values.size();
        if ( inner && !value_differs(values[i], values[i - 1]) && !value_differs(values[i], values[i + 1]) )
            continue;
        if ( auto keyframe = property.set_keyframe(frames[i], QVariant::fromValue(values[i])) )
            keyframe->set_transition(model::KeyframeTransition());
    }
}

} // namespace

bool LoadContext::apply_baked(const Object* object, model::Transform* transform, const QPointF& shift) const
{
    auto found = baked_transforms.find(object);
    if ( found == baked_transforms.end() )
        return false;
    const BakedTransform& baked = found->second;
    if ( baked.position_baked )
    {
        std::vector<QPointF> shifted;
        for ( const QPointF& p : baked.position )
            shifted.push_back(p + shift);
        set_baked(transform->position, baked.frames, shifted, [](const QPointF& a, const QPointF& b) {
            return differs(a.x(), b.x()) || differs(a.y(), b.y());
        });
    }
    if ( baked.rotation_baked )
    {
        std::vector<float> rotation(baked.rotation.begin(), baked.rotation.end());
        set_baked(transform->rotation, baked.frames, rotation, [](float a, float b) { return differs(a, b); });
    }
    apply_baked_scale(object, transform, QVector2D(1, 1));
    return true;
}

void LoadContext::apply_baked_scale(const Object* object, model::Transform* transform, const QVector2D& factor) const
{
    auto found = baked_transforms.find(object);
    if ( found == baked_transforms.end() || !found->second.scale_baked )
        return;
    std::vector<QVector2D> scale;
    for ( const QVector2D& s : found->second.scale )
        scale.push_back(s * factor);
    set_baked(transform->scale, found->second.frames, scale, [](const QVector2D& a, const QVector2D& b) {
        return differs(a.x(), b.x()) || differs(a.y(), b.y());
    });
}

} // namespace orvanth::io::rive::detail
