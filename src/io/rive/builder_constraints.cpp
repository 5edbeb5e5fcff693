// Constraints of the import: the model has none, so the world transform the Rive runtime
// gives a constrained node is worked out here, frame by frame, and baked into the local
// transform the node is built with.

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <map>
#include <set>
#include <unordered_map>

#include "io/rive/load_context_p.hpp"
#include "io/rive/rive_messages.hpp"
#include "model/transform.hpp"

namespace orvanth::io::rive::detail {

namespace {

constexpr double degrees_per_radian = 180.0 / M_PI;
/// Longer stretches than this are not keyed frame by frame.
constexpr int max_frames = 10000;
/// Poses of nodes worked out for an artboard at most: frames times constrained nodes.
constexpr double max_poses = 4e6;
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

/// @p from moved @p t of the way to @p to, as constraints mix by their strength.
double mix(double from, double to, double t)
{
    return from * (1 - t) + to * t;
}

/// @p from turned @p t of the way to @p to, the short way round.
double mix_angle(double from, double to, double t)
{
    return from + angle_difference(from, to) * t;
}

/// Where a world transform puts its origin: what a translation constraint moves.
QPointF place_of(const Mat2D& m)
{
    return {m.tx, m.ty};
}

/// A value a constraint moves, carried by @p m into the space it leads to.
QPointF carried(const Mat2D& m, const QPointF& place)
{
    return m.map(place);
}

Components carried(const Mat2D& m, const Components& components)
{
    return decompose(m * compose(components));
}

bool is_constraint(const Object* object)
{
    switch ( object->type_id() )
    {
        case TypeId::TranslationConstraint:
        case TypeId::ScaleConstraint:
        case TypeId::RotationConstraint:
        case TypeId::TransformConstraint:
        case TypeId::DistanceConstraint:
        case TypeId::IKConstraint:
            return true;
        default:
            return false;
    }
}

/// Modes of a distance constraint: it keeps the node this close at most, at least, or exactly.
enum class DistanceMode : quint64
{
    Closer = 0,
    Further = 1,
    Exact = 2,
};

bool is_bone(const Object* object)
{
    return object && object->type()->inherits(TypeId::Bone);
}

QPointF direction(const Mat2D& m, const QPointF& v)
{
    return {m.a * v.x() + m.c * v.y(), m.b * v.x() + m.d * v.y()};
}

double magnitude(const QPointF& p)
{
    return std::hypot(p.x(), p.y());
}

} // namespace

/// The world transforms of an artboard's nodes at one frame after another, constraints applied.
class LoadContext::Poser
{
public:
    Poser(const std::vector<Object*>& ids, const std::function<ObjectAnimations(const Object*)>& load)
        : ids(ids), load(load)
    {
        // An IK constraint on a bone turns it and the bones above it, which are posed with it.
        for ( const Object* object : ids )
        {
            if ( !object || object->type_id() != TypeId::IKConstraint || !is_bone(object->parent) )
                continue;
            std::vector<const Object*> chain{object->parent};
            const quint64 count = object->get<quint64>(QStringLiteral("parentBoneCount"), 0);
            for ( quint64 i = 0; i < count && int(chain.size()) < max_chain && is_bone(chain.front()->parent); i++ )
                chain.insert(chain.begin(), chain.front()->parent);
            for ( const Object* bone : chain )
                ik_of.emplace(bone, object);
            chains[object] = std::move(chain);
        }
    }

    void set_frame(double time)
    {
        if ( time == frame )
            return;
        frame = time;
        worlds.clear();
    }

    /// The node's transform in its parent's space, from its own values.
    Components local(const Object* object)
    {
        Components c;
        // A bone starts at the tip of the bone it hangs from.
        if ( const Object* parent = parent_bone(object) )
            c.x = number(parent, QStringLiteral("length"), 0);
        else if ( object->type_id() != TypeId::Bone )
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
        auto ik = ik_of.find(object);
        if ( ik != ik_of.end() && !solving.count(ik->second) )
        {
            solve_ik(ik->second, depth);
            found = worlds.find(object);
            if ( found != worlds.end() )
                return found->second;
        }
        // A node met again while its own world is being found depends on itself: the
        // runtime cannot order that either, and it is taken unconstrained.
        const bool cycle = !busy.insert(object).second;
        Mat2D world = parent_world(object, depth) * compose(local(object));
        if ( !cycle )
        {
            for ( const Object* child : object->children )
                if ( is_constraint(child) && child->type_id() != TypeId::IKConstraint )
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

    /// Whether constraints may move @p object: it has some, or an IK chain holds it.
    bool constrained(const Object* object) const
    {
        if ( ik_of.count(object) )
            return true;
        for ( const Object* child : object->children )
            if ( is_constraint(child) )
                return true;
        return false;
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
            case TypeId::DistanceConstraint:
                return keep_distance(constraint, target, world, depth);
            default:
                return world;
        }
    }

    Mat2D keep_distance(const Object* constraint, const Object* target, const Mat2D& world, int depth)
    {
        if ( !target )
            return world;
        const Mat2D to = this->world(target, depth + 1);
        const QPointF there(to.tx, to.ty);
        const QPointF here(world.tx, world.ty);
        const QPointF away = here - there;
        const double current = magnitude(away);
        const double distance = number(constraint, QStringLiteral("distance"), 100);
        switch ( DistanceMode(constraint->get<quint64>(QStringLiteral("modeValue"), 0)) )
        {
            case DistanceMode::Closer:
                if ( current < distance )
                    return world;
                break;
            case DistanceMode::Further:
                if ( current > distance )
                    return world;
                break;
            default:
                break;
        }
        if ( current < 0.001 )
            return world;
        const QPointF placed = there + away * (distance / current);
        const double t = number(constraint, QStringLiteral("strength"), 1);
        Mat2D out = world;
        out.tx = here.x() + (placed.x() - here.x()) * t;
        out.ty = here.y() + (placed.y() - here.y()) * t;
        return out;
    }

    /// A bone of an IK chain while it is solved.
    struct Link
    {
        const Object* bone = nullptr;
        Mat2D world;
        /// Its transform in its parent's space, and the inverse of that space.
        Mat2D transform;
        Mat2D parent_inverse;
        Components components;
        double angle = 0;
        /// For the root only: the world of its parent.
        Mat2D base;
    };

    /**
     * Poses the bones of the chain of @p ik: each as its own values and other constraints
     * place it, then turned towards the target, one bone alone or two by the law of cosines,
     * longer chains two at a time from the root, mixed with their own turn by the strength.
     */
    void solve_ik(const Object* ik, int depth)
    {
        solving.insert(ik);
        const std::vector<const Object*>& chain = chains[ik];
        const Object* tip = chain.back();
        std::vector<Link> links(chain.size());
        links[0].base = parent_world(chain.front(), depth);
        for ( std::size_t i = 0; i < chain.size(); i++ )
        {
            Link& link = links[i];
            link.bone = chain[i];
            link.world = parent_of(links, i) * compose(local(link.bone));
            // The tip's constraints after the IK apply to the solved tip.
            for ( const Object* child : link.bone->children )
            {
                if ( child == ik )
                    break;
                if ( is_constraint(child) && child->type_id() != TypeId::IKConstraint )
                {
                    worlds[link.bone] = link.world;
                    link.world = constrain(child, link.bone, link.world, depth);
                }
            }
            worlds[link.bone] = link.world;
        }

        const Object* target = target_of(ik);
        if ( target )
        {
            const Mat2D aim = world(target, depth + 1);
            const QPointF goal(aim.tx, aim.ty);
            for ( std::size_t i = 0; i < links.size(); i++ )
            {
                Link& link = links[i];
                link.parent_inverse = parent_of(links, i).inverted().value_or(Mat2D());
                link.transform = link.parent_inverse * link.world;
                link.components = decompose(link.transform);
            }
            const bool invert = ik->get<bool>(QStringLiteral("invertDirection"), false);
            if ( links.size() == 1 )
            {
                solve1(links, goal);
            }
            else if ( links.size() == 2 )
            {
                solve2(links, 0, 1, goal, invert);
            }
            else
            {
                const std::size_t last = links.size() - 1;
                for ( std::size_t i = 0; i < last; i++ )
                {
                    solve2(links, i, last, goal, invert);
                    for ( std::size_t j = i + 1; j < last; j++ )
                        links[j].parent_inverse = parent_of(links, j).inverted().value_or(Mat2D());
                }
            }
            const double strength = number(ik, QStringLiteral("strength"), 1);
            if ( strength != 1 )
            {
                for ( std::size_t i = 0; i < links.size(); i++ )
                {
                    const double from = std::fmod(links[i].components.rotation, 2 * M_PI);
                    turn(links, i, mix_angle(from, links[i].angle, strength));
                }
            }
        }

        for ( Link& link : links )
            worlds[link.bone] = link.world;
        bool after = false;
        for ( const Object* child : tip->children )
        {
            if ( after && is_constraint(child) && child->type_id() != TypeId::IKConstraint )
                worlds[tip] = constrain(child, tip, worlds[tip], depth);
            after = after || child == ik;
        }
        solving.erase(ik);
    }

    static Mat2D parent_of(const std::vector<Link>& links, std::size_t i)
    {
        return i == 0 ? links[0].base : links[i - 1].world;
    }

    /// Sets the bone's turn in its parent's space, keeping the rest of its transform.
    void turn(std::vector<Link>& links, std::size_t i, double rotation)
    {
        Link& link = links[i];
        const Components& c = link.components;
        Mat2D t{std::cos(rotation), std::sin(rotation), -std::sin(rotation), std::cos(rotation), c.x, c.y};
        t.a *= c.scale_x;
        t.b *= c.scale_x;
        t.c *= c.scale_y;
        t.d *= c.scale_y;
        // The runtime shears here by the skew angle itself, not by its tangent.
        if ( c.skew != 0 )
        {
            t.c += t.a * c.skew;
            t.d += t.b * c.skew;
        }
        link.transform = t;
        link.world = parent_of(links, i) * t;
    }

    void solve1(std::vector<Link>& links, const QPointF& goal)
    {
        Link& link = links[0];
        const QPointF to = direction(link.parent_inverse, goal - QPointF(link.world.tx, link.world.ty));
        link.angle = std::atan2(to.y(), to.x());
        turn(links, 0, link.angle);
    }

    double bone_length(const Object* bone)
    {
        return number(bone, QStringLiteral("length"), 0);
    }

    void solve2(std::vector<Link>& links, std::size_t first, std::size_t second, const QPointF& goal, bool invert)
    {
        const std::size_t child = first + 1;
        const Mat2D& inverse = links[first].parent_inverse;
        auto place = [](const Mat2D& m) { return QPointF(m.tx, m.ty); };
        const QPointF tip_world = links[second].world.map(QPointF(bone_length(links[second].bone), 0));
        const QPointF a_point = inverse.map(place(links[first].world));
        const QPointF c_point = inverse.map(place(links[child].world));
        const QPointF b_point = inverse.map(tip_world);
        const QPointF goal_point = inverse.map(goal);
        const double a = magnitude(b_point - c_point);
        const double b = magnitude(c_point - a_point);
        const QPointF cv = goal_point - a_point;
        const double c = magnitude(cv);
        // A bone scaled to nothing, or a target on the first bone's start, gives no triangle.
        if ( b == 0 || c == 0 )
            return;
        const double angle_a = std::acos(std::clamp((-a * a + b * b + c * c) / (2 * b * c), -1.0, 1.0));
        const double angle_c = std::acos(std::clamp((a * a + b * b - c * c) / (2 * a * b), -1.0, 1.0));
        double correction = 0;
        if ( second != child )
        {
            const QPointF along = direction(links[first + 2].parent_inverse, tip_world - place(links[child].world));
            correction = -std::atan2(along.y(), along.x());
        }
        const double toward = std::atan2(cv.y(), cv.x());
        const double r1 = invert ? toward - angle_a : angle_a + toward;
        const double r2 = invert ? -angle_c + M_PI + correction : angle_c - M_PI + correction;
        turn(links, first, r1);
        turn(links, child, r2);
        if ( child != second )
            links[second].world = parent_of(links, second) * links[second].transform;
        links[first].angle = r1;
        links[child].angle = r2;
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

    /// The x and y parts of a value a constraint copies, as copy_value() copies each.
    QPointF copy_pair(const Object* constraint, const QPointF& from, const QPointF& mine, const QPointF& kept,
                      bool multiply)
    {
        return {copy_value(constraint, false, from.x(), mine.x(), kept.x(), multiply),
                copy_value(constraint, true, from.y(), mine.y(), kept.y(), multiply)};
    }

    /// The x and y parts of a value clamped by the constraint's limits for each.
    QPointF clamp_pair(const Object* constraint, const QPointF& value)
    {
        return {clamp(constraint, value.x(), QString()), clamp(constraint, value.y(), QStringLiteral("Y"))};
    }

    /**
     * What a translation, rotation or scale constraint moves the node towards, in the terms
     * @p read takes from a world: copied from the target by @p copy(from, own, into_parent), then
     * carried into the parent's space when the destination is local; clamped by @p limit, in the
     * parent's space when the limits are local. None when a space is flat: the node stays.
     */
    template<class Value, class Copy, class Limit>
    std::optional<Value> copied_and_clamped(const Object* constraint, const Object* object, const Object* target,
                                            const Mat2D& world, int depth, Value (*read)(const Mat2D&),
                                            const Copy& copy, const Limit& limit)
    {
        const Value own = read(world);
        Value moved = own;
        const Mat2D parent = parent_world(object, depth);
        if ( target )
        {
            const std::optional<Mat2D> from = source(constraint, target, depth);
            if ( !from )
                return {};
            const bool into_parent = dest_local(constraint);
            moved = copy(read(*from), own, into_parent);
            if ( into_parent )
                moved = carried(parent, moved);
        }
        const bool in_parent = clamp_local(constraint);
        if ( in_parent )
        {
            const std::optional<Mat2D> inverse = parent.inverted();
            if ( !inverse )
                return {};
            moved = carried(*inverse, moved);
        }
        moved = limit(moved);
        if ( in_parent )
            moved = carried(parent, moved);
        return moved;
    }

    Mat2D translate(const Object* constraint, const Object* object, const Object* target, const Mat2D& world, int depth)
    {
        const std::optional<QPointF> moved = copied_and_clamped(
            constraint, object, target, world, depth, place_of,
            [this, constraint, object](const QPointF& from, const QPointF& own, bool into_parent) {
                const Components mine = local(object);
                return copy_pair(constraint, from, {mine.x, mine.y}, into_parent ? QPointF() : own, false);
            },
            [this, constraint](const QPointF& value) { return clamp_pair(constraint, value); });
        if ( !moved )
            return world;
        const QPointF own = place_of(world);
        const double t = number(constraint, QStringLiteral("strength"), 1);
        Mat2D out = world;
        out.tx = mix(own.x(), moved->x(), t);
        out.ty = mix(own.y(), moved->y(), t);
        return out;
    }

    /// Rotation and scale constraints copy one component each, mixed alike.
    Mat2D turn_or_scale(const Object* constraint, const Object* object, const Object* target, const Mat2D& world,
                        int depth)
    {
        const bool rotation = constraint->type_id() == TypeId::RotationConstraint;
        const std::optional<Components> copied = copied_and_clamped(
            constraint, object, target, world, depth, decompose,
            [this, constraint, object, rotation](Components from, const Components& own, bool into_parent) {
                const Components mine = local(object);
                if ( rotation )
                {
                    from.rotation = copy_value(constraint, false, from.rotation, mine.rotation,
                                               into_parent ? 0 : own.rotation, false);
                    return from;
                }
                const QPointF scale = copy_pair(constraint, {from.scale_x, from.scale_y}, {mine.scale_x, mine.scale_y},
                                                into_parent ? QPointF(1, 1) : QPointF(own.scale_x, own.scale_y), true);
                from.scale_x = scale.x();
                from.scale_y = scale.y();
                return from;
            },
            [this, constraint, rotation](Components value) {
                if ( rotation )
                {
                    value.rotation = clamp(constraint, value.rotation, QString());
                    return value;
                }
                const QPointF scale = clamp_pair(constraint, {value.scale_x, value.scale_y});
                value.scale_x = scale.x();
                value.scale_y = scale.y();
                return value;
            });
        if ( !copied )
            return world;
        const Components own = decompose(world);
        const double t = number(constraint, QStringLiteral("strength"), 1);
        Components out = own;
        if ( rotation )
        {
            out.rotation = mix_angle(own.rotation, copied->rotation, t);
        }
        else
        {
            out.scale_x = mix(own.scale_x, copied->scale_x, t);
            out.scale_y = mix(own.scale_y, copied->scale_y, t);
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
        Components out;
        out.rotation = mix_angle(own.rotation, copied.rotation, t);
        out.x = mix(own.x, copied.x, t);
        out.y = mix(own.y, copied.y, t);
        out.scale_x = mix(own.scale_x, copied.scale_x, t);
        out.scale_y = mix(own.scale_y, copied.scale_y, t);
        out.skew = mix(own.skew, copied.skew, t);
        return compose(out);
    }

    const std::vector<Object*>& ids;
    std::function<ObjectAnimations(const Object*)> load;
    std::unordered_map<const Object*, ObjectAnimations> cache;
    std::unordered_map<const Object*, Mat2D> worlds;
    std::set<const Object*> busy;
    /// The bones of each IK constraint's chain, root first, and the constraint of each bone.
    std::map<const Object*, std::vector<const Object*>> chains;
    std::unordered_map<const Object*, const Object*> ik_of;
    std::set<const Object*> solving;
    double frame = 0;
};

namespace {

/// Whether @p a and @p b differ by more than drawing could show.
bool differs(double a, double b)
{
    return std::abs(a - b) > 1e-4 * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}

} // namespace

std::optional<QTransform> LoadContext::posed_world(const Object* object, double time) const
{
    if ( !poser )
        return {};
    poser->set_frame(time);
    const Mat2D world = poser->world(object);
    return QTransform(world.a, world.b, world.c, world.d, world.tx, world.ty);
}

bool LoadContext::posed_by_constraints(const Object* object) const
{
    return poser && poser->constrained(object);
}

void LoadContext::bake_constraints(const Artboard& artboard)
{
    baked_transforms.clear();
    poser.reset();
    bool any = false;
    for ( const Object* object : artboard.ids )
        any = any || (object && is_constraint(object));
    if ( !any )
        return;

    // Keys of the animation were warned about as the shapes were read: not again here.
    // Kept while the artboard is built: skins follow the bones as constraints pose them.
    poser = std::make_shared<Poser>(artboard.ids, [this](const Object* object) {
        const bool was_quiet = quiet;
        quiet = true;
        ObjectAnimations animations = load_animations(object);
        quiet = was_quiet;
        return animations;
    });
    std::vector<const Object*> constrained;
    for ( const Object* object : artboard.ids )
        if ( object && object->type_id() != TypeId::Artboard && object->type()->inherits(TypeId::TransformComponent) &&
             poser->constrained(object) )
            constrained.push_back(object);

    // A still, or an animation too long to key frame by frame, is posed at its start.
    const float last = length(artboard);
    const bool animated = artboard.duration != 0 || artboard.last_keyframe != 0;
    int count = animated && last <= max_frames ? int(std::floor(last)) + 1 : 1;
    // File input must not decide how long the import takes: past a budget of poses, the
    // constrained nodes keep their place at the start.
    if ( count > 1 && double(count) * double(constrained.size()) > max_poses )
    {
        warning(load_tr("Constraints are applied where the animation starts only: it is too long for the %1 nodes they move")
                    .arg(constrained.size()));
        count = 1;
    }

    struct Pose
    {
        Components built;
        Components own;
    };
    std::map<const Object*, std::vector<Pose>> poses;
    for ( int frame = 0; frame < count; frame++ )
    {
        poser->set_frame(frame);
        for ( const Object* object : constrained )
        {
            Pose pose;
            pose.own = poser->local(object);
            const std::optional<Mat2D> inverse = poser->parent_world(object, 0).inverted();
            pose.built = inverse ? decompose(*inverse * poser->world(object)) : pose.own;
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
