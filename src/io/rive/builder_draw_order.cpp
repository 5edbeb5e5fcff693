// Draw order of the import: Rive draws its drawables as one list, in which draw rules move
// the drawables under a node next to another drawable, above or below it, wherever that one
// lies in the tree. The model draws a tree: a moved drawable is built beside its target,
// inside groups that carry it from the target's space to where its own parents put it.

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

#include "io/rive/load_context_p.hpp"
#include "model/shapes/group.hpp"

namespace orvanth::io::rive::detail {

namespace {

bool same_matrix(const QTransform& a, const QTransform& b)
{
    const double values_a[] = {a.m11(), a.m12(), a.m21(), a.m22(), a.dx(), a.dy()};
    const double values_b[] = {b.m11(), b.m12(), b.m21(), b.m22(), b.dx(), b.dy()};
    for ( int i = 0; i < 6; i++ )
        if ( !(std::abs(values_a[i] - values_b[i]) <= 1e-3 * std::max(1.0, std::abs(values_a[i]))) )
            return false;
    return true;
}

/// Whether objects of the type become nodes whose children are built.
bool builds_children(TypeId type)
{
    switch ( type )
    {
        case TypeId::Node:
        case TypeId::Shape:
        case TypeId::Bone:
        case TypeId::RootBone:
        case TypeId::Ellipse:
        case TypeId::Rectangle:
        case TypeId::Triangle:
        case TypeId::Polygon:
        case TypeId::Star:
            return true;
        default:
            return false;
    }
}

} // namespace

const Object* LoadContext::parent_of(const Object* object) const
{
    return object ? object->parent : nullptr;
}

bool LoadContext::reaches_artboard(const Object* drawable) const
{
    const Object* object = parent_of(drawable);
    for ( int depth = 0; object && depth < max_chain; depth++ )
    {
        if ( object->type_id() == TypeId::Artboard )
            return true;
        if ( !builds_children(object->type_id()) )
            return false;
        object = parent_of(object);
    }
    return false;
}

quint64 LoadContext::draw_target_id(const Object* rules, quint64 frame) const
{
    // The target held where the artboard starts playing: keys hold until the next one,
    // and the first key holds before it.
    const Object* held = nullptr;
    for ( const PropertyAnimation& animation : rules->animations )
    {
        if ( animation.property->name != QLatin1String("drawTargetId") )
            continue;
        for ( const Object* keyframe : animation.keyframes )
        {
            const quint64 at = keyframe->get<quint64>(QStringLiteral("frame"), 0);
            if ( !held || at <= frame )
                held = keyframe;
        }
    }
    if ( held )
        return held->get<quint64>(QStringLiteral("value"), 0);
    return rules->get<quint64>(QStringLiteral("drawTargetId"), quint64(-1));
}

void LoadContext::sort_draw_rules(const Artboard& artboard)
{
    moved_drawables.clear();
    drawn_above.clear();
    drawn_below.clear();

    // The rules of a component are its draw rules child; a drawable follows the nearest.
    std::map<const Object*, const Object*> rules_of;
    for ( const Object* object : artboard.ids )
        if ( object && object->type_id() == TypeId::DrawRules )
            if ( const Object* owner = parent_of(object) )
                rules_of[owner] = object;
    if ( rules_of.empty() )
        return;

    auto id_of = [&artboard](quint64 id) -> const Object* { return id < artboard.ids.size() ? artboard.ids[id] : nullptr; };

    // The runtime's list of drawables, in file order: the topmost first. Drawables whose
    // rules name a target go to that target's list instead.
    // Each drawable's neighbours, towards the top of the list and towards its end.
    enum Side
    {
        Prev,
        Next
    };
    struct Link
    {
        int side[2] = {-1, -1};
    };
    std::vector<const Object*> drawables;
    std::map<const Object*, int> index;
    for ( const Object* object : artboard.ids )
        if ( object && object->type()->inherits(TypeId::Drawable) )
        {
            index[object] = int(drawables.size());
            drawables.push_back(object);
        }
    std::vector<Link> links(drawables.size());
    std::vector<bool> ruled(drawables.size(), false);
    struct Target
    {
        const Object* object;
        int first = -1;
        int last = -1;
    };
    std::vector<Target> targets;
    std::map<const Object*, std::size_t> target_index;
    for ( const Object* object : artboard.ids )
        if ( object && object->type_id() == TypeId::DrawTarget )
        {
            target_index[object] = targets.size();
            targets.push_back({object});
        }

    // The two ends of the list of drawables that no rule moves.
    int ends[2] = {-1, -1};
    for ( std::size_t i = 0; i < drawables.size(); i++ )
    {
        const Object* rules = nullptr;
        const Object* component = drawables[i];
        for ( int depth = 0; component && !rules && depth < max_chain; depth++ )
        {
            auto found = rules_of.find(component);
            if ( found != rules_of.end() )
                rules = found->second;
            component = parent_of(component);
        }
        const Object* target_object = rules ? id_of(draw_target_id(rules, artboard.work_start)) : nullptr;
        auto target = target_object ? target_index.find(target_object) : target_index.end();
        int& tail = target != target_index.end() ? targets[target->second].last : ends[Next];
        if ( target != target_index.end() )
        {
            ruled[i] = true;
            if ( targets[target->second].first < 0 )
                targets[target->second].first = int(i);
        }
        else if ( ends[Prev] < 0 )
        {
            ends[Prev] = int(i);
        }
        links[i].side[Prev] = tail;
        if ( tail >= 0 )
            links[tail].side[Next] = int(i);
        tail = int(i);
    }
    if ( std::find(ruled.begin(), ruled.end(), true) == ruled.end() )
        return;

    // Each target's list goes before (above) or after (below) its drawable, target by target.
    for ( const Target& target : targets )
    {
        if ( target.first < 0 )
            continue;
        auto next_to = index.find(id_of(target.object->get<quint64>(QStringLiteral("drawableId"), quint64(-1))));
        if ( next_to == index.end() )
            continue;
        const int at = next_to->second;
        // The list is spliced in on that side of the drawable, between it and its neighbour.
        const Side toward = target.object->get<quint64>(QStringLiteral("placementValue"), 0) == 1 ? Next : Prev;
        const Side away = toward == Next ? Prev : Next;
        const int inner = toward == Next ? target.first : target.last;
        const int outer = toward == Next ? target.last : target.first;
        if ( const int neighbour = links[at].side[toward]; neighbour >= 0 )
        {
            links[neighbour].side[away] = outer;
            links[outer].side[toward] = neighbour;
        }
        if ( at == ends[toward] )
            ends[toward] = outer;
        links[at].side[toward] = inner;
        links[inner].side[away] = at;
    }

    // The runtime draws from the last back along the list: that order, topmost first.
    std::vector<int> order;
    std::vector<bool> seen(drawables.size(), false);
    for ( int at = ends[Next]; at >= 0 && !seen[at]; at = links[at].side[Prev] )
    {
        seen[at] = true;
        order.push_back(at);
    }
    std::reverse(order.begin(), order.end());

    // A moved drawable is built above the nearest drawable under it that keeps its place,
    // or below the nearest over it when there is none under it.
    auto keeps_place = [&](int at) {
        return !ruled[at] && reaches_artboard(drawables[at]) && space_of(parent_of(drawables[at]));
    };
    for ( std::size_t k = 0; k < order.size(); k++ )
    {
        const int at = order[k];
        if ( !ruled[at] || !reaches_artboard(drawables[at]) )
            continue;
        int anchor = -1;
        bool above = true;
        for ( std::size_t j = k + 1; j < order.size() && anchor < 0; j++ )
            if ( keeps_place(order[j]) )
                anchor = order[j];
        for ( std::size_t j = k; j-- > 0 && anchor < 0; )
            if ( keeps_place(order[j]) )
            {
                anchor = order[j];
                above = false;
            }
        if ( anchor < 0 )
            continue;
        moved_drawables.insert(drawables[at]);
        (above ? drawn_above : drawn_below)[drawables[anchor]].push_back(drawables[at]);
    }
}

std::optional<QTransform> LoadContext::space_of(const Object* parent) const
{
    // The space of the artboard's own children is the composition's.
    if ( !parent || parent->type_id() == TypeId::Artboard )
        return QTransform();
    const QTransform into = world_transform(parent) * QTransform::fromTranslate(artboard_origin.x(), artboard_origin.y());
    if ( !into.isInvertible() )
        return {};
    const QTransform out_of = into.inverted();
    model::Transform probe(document);
    probe.set_transform_matrix(out_of);
    if ( !same_matrix(probe.transform_matrix(0), out_of) )
        return {};
    return out_of;
}

std::unique_ptr<model::ShapeElement> LoadContext::load_moved(const Object* drawable, const Object* next_to, int depth)
{
    auto shape = load_shape(drawable, depth);
    if ( !shape )
        return shape;
    // Its parents' transforms and opacities, nearest first, as groups around it.
    const Object* parent = parent_of(drawable);
    for ( int level = 0; parent && parent->type_id() != TypeId::Artboard && level < max_chain; level++ )
    {
        auto group = std::make_unique<model::Group>(document);
        load_placement(parent, group.get());
        group->shapes.insert(std::move(shape));
        shape = std::move(group);
        parent = parent_of(parent);
    }
    const std::optional<QTransform> out_of = space_of(parent_of(next_to));
    if ( out_of && !out_of->isIdentity() )
    {
        auto group = std::make_unique<model::Group>(document);
        group->transform->set_transform_matrix(*out_of);
        group->shapes.insert(std::move(shape));
        shape = std::move(group);
    }
    return shape;
}

} // namespace orvanth::io::rive::detail
