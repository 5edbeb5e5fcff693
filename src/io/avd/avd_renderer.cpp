/*
 * Turns a composition into an Android animated-vector document in two stages. The render stage
 * walks the shape tree, builds the vector element in memory and hands the properties that can
 * animate each element to a helper found by that element's name; the write stage then streams the
 * vector, followed by the targets of the helpers that are not empty. Names tie the two halves
 * together, so they must be unique over the whole drawing. Rendering has to come before writing,
 * and it sets the start and end times before the walk because the walk reads them. Groups that are
 * not fully opaque sit on a shared stack during the walk, so that the paths inside them can take
 * over their opacity.
 */
#include "io/avd/avd_renderer.hpp"

#include <QCoreApplication>

#include <algorithm>
#include <unordered_map>

#include "io/avd/avd_renderer_p.hpp"
#include "io/avd/avd_text_writer.hpp"
#include "io/svg/detail/parser_base.hpp"
#include "io/svg/path_data.hpp"
#include "model/animation/animatable_base.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/assets/named_color.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifier.hpp"
#include "model/shapes/modifiers/path_modifier.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/shape.hpp"
#include "model/shapes/stroke.hpp"
#include "model/transform.hpp"

namespace orvanth::io::avd {

namespace {

// Keeps the texts of the helpers and of the private class under one translation context,
// "AvdRenderer".
QString tr(const char* text)
{
    return QCoreApplication::translate("AvdRenderer", text);
}

/// Hidden content does not show in the editor, so it is not written either.
bool shown(const model::VisualNode* node)
{
    // A null node counts as hidden, so a caller needs no null check of its own before asking.
    return node && node->visible.get();
}

/// The animated properties of a shape's outline or of a transform.
void collect_animated_properties(const model::Object* object, std::vector<const model::AnimatableBase*>& out)
{
    for ( const model::AnimatableBase* keyed : model::keyed_properties(*object) )
        out.push_back(keyed);
}

// Declared ahead of its definition because collect_outline_properties() already uses it.
template<class Visit>
void for_each_outline_node(const model::Group* top, const Visit& visit);

/// The animated properties the outline of @p top's shapes depends on: theirs and the groups' transforms.
void collect_outline_properties(const model::Group* top, std::vector<const model::AnimatableBase*>& out)
{
    // The walk starts with the top group itself, so its own transform is collected too. This has
    // to match group_outline(), which applies the same transforms: a property left out here would
    // change the outline without giving it a key.
    for_each_outline_node(top, [&out](const model::ShapeElement* node, const model::Group*) {
        if ( auto sub = qobject_cast<const model::Group*>(node) )
            collect_animated_properties(sub->transform.get(), out);
        else
            collect_animated_properties(node, out);
    });
}

/// Whether any of @p properties moves a transform, which turns or scales an outline between keyframes.
bool moves_a_transform(const std::vector<const model::AnimatableBase*>& properties)
{
    // Path data moves each point straight from key to key, which is wrong for a turn. A point at
    // (1, 0) turned by 90 degrees about the origin ends at (0, 1); halfway, a straight move puts
    // it at (0.5, 0.5), about 0.71 from the centre instead of 1. Callers use this answer to ask
    // for every frame.
    return std::any_of(properties.begin(), properties.end(), [](const model::AnimatableBase* property) {
        return qobject_cast<const model::Transform*>(property->object()) != nullptr;
    });
}

/// Every animated property under @p top (shapes, modifiers, styles) and of the groups' transforms.
void collect_subtree_properties(const model::Group* top, std::vector<const model::AnimatableBase*>& out)
{
    // An explicit stack takes the place of recursion, so deep nesting cannot use up the call
    // stack. The group pushed last is read first, so the properties do not come out in list order.
    std::vector<const model::Group*> stack{top};
    while ( !stack.empty() )
    {
        const model::Group* group = stack.back();
        stack.pop_back();
        collect_animated_properties(group->transform.get(), out);
        for ( const auto& child : group->shapes )
        {
            if ( auto sub = qobject_cast<const model::Group*>(child.get()) )
                stack.push_back(sub);
            else
                collect_animated_properties(child.get(), out);
        }
    }
}

/// Whether @p group paints shapes itself.
bool has_styles(const model::Group* group)
{
    // Looks at direct children only: a group whose fill sits in a group inside it does not count
    // as painting by itself.
    return std::any_of(group->shapes.begin(), group->shapes.end(), [](const auto& child) {
        return (qobject_cast<const model::Fill*>(child.get()) || qobject_cast<const model::Stroke*>(child.get())) &&
               shown(child.get());
    });
}

/// Every animated property of @p modifier and of what it rewrites: the elements after it, down through groups and modifiers.
void collect_modifier_properties(const model::Modifier* modifier, std::vector<const model::AnimatableBase*>& out)
{
    collect_animated_properties(modifier, out);
    for ( const model::ShapeElement* element : modifier->affected() )
    {
        // Skips the modifier if it is in its own list: its properties are already collected, and
        // calling this function on it again would never end.
        if ( element == modifier )
            continue;
        if ( auto sub = qobject_cast<const model::Group*>(element) )
            collect_subtree_properties(sub, out);
        else if ( auto inner = qobject_cast<const model::Modifier*>(element) )
            collect_modifier_properties(inner, out);
        else
            collect_animated_properties(element, out);
    }
}

/// Calls @p visit with a group's groups (itself first) and shown shapes, depth first in list
/// order, each with the group holding it (none for the first), without recursion.
template<class Visit>
void for_each_outline_node(const model::Group* top, const Visit& visit)
{
    // The top group has no holder here, and visitors take the null to mean that nothing lies
    // outside it.
    visit(top, nullptr);
    std::vector<std::pair<const model::Group*, int>> stack{{top, 0}};
    while ( !stack.empty() )
    {
        // Both names refer to the entry inside the vector, and emplace_back() below may move that
        // storage. The index is therefore advanced and the holder copied before anything is
        // pushed, and neither reference is used after the push.
        auto& [current, index] = stack.back();
        if ( index >= current->shapes.size() )
        {
            stack.pop_back();
            continue;
        }
        const model::Group* holder = current;
        const model::ShapeElement* child = current->shapes[index++];
        if ( auto sub = qobject_cast<const model::Group*>(child) )
        {
            // A group is visited before its contents are, so a visitor can store something for the
            // group and find it again when its children arrive.
            visit(sub, holder);
            stack.emplace_back(sub, 0);
        }
        else if ( qobject_cast<const model::Shape*>(child) && shown(child) )
        {
            visit(child, holder);
        }
    }
}

/// The shapes of a group and of the groups in it at @p t, in the space of the group holding it.
math::bezier::MultiBezier group_outline(const model::Group* top, double t)
{
    math::bezier::MultiBezier out;
    // Holds, for each group met so far, the matrix from its inner space to the space around the
    // top group. The walk visits a holder before its children, so the entry looked up for a child
    // has been filled in by then.
    std::unordered_map<const model::Group*, QTransform> transforms;
    for_each_outline_node(top, [&](const model::ShapeElement* node, const model::Group* holder) {
        const QTransform outer = holder ? transforms[holder] : QTransform();
        if ( auto group = qobject_cast<const model::Group*>(node) )
        {
            // Qt applies the left matrix first: a point goes through the group's own transform,
            // then through those around it. With the top group moved by 10 and a group inside it
            // moved by 5, a point at x = 1 ends at x = 16.
            transforms[group] = group->local_transform_matrix(t) * outer;
        }
        else
        {
            math::bezier::Bezier bezier = static_cast<const model::Shape*>(node)->to_bezier(t);
            bezier.transform(outer);
            out.beziers().push_back(std::move(bezier));
        }
    });
    return out;
}

} // namespace

QString AvdRenderer::Private::num(double value)
{
    // Six significant digits keep the text short: 1234.5678 is written as 1234.57. Very large or
    // very small values come out in exponent form.
    return QString::number(value, 'g', 6);
}

QString AvdRenderer::Private::render_color(const QColor& color)
{
    // Android puts alpha first, unlike CSS. Each channel is padded to two hex digits, so opaque
    // red becomes #ffff0000 and a channel of 5 becomes 05; without the padding the digits would
    // shift into the wrong channels.
    return QStringLiteral("#%1%2%3%4")
        .arg(color.alpha(), 2, 16, QLatin1Char('0'))
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'));
}

bool AvdRenderer::Private::take_sampled_text(double characters)
{
    // The warning is handed over as a callback, so the budget object decides whether and when it
    // is given.
    return sampled_text.take(characters, [this] {
        warning(tr("Too many frames to write every one of: some animations are written at their keys only"));
    });
}

void AvdRenderer::Private::warning(const QString& text) const
{
    // Without a callback, warnings are dropped and rendering goes on just the same.
    if ( on_warning )
        on_warning(text);
}

AvdRenderer::Private::AnimationHelper& AvdRenderer::Private::animator(const QString& name)
{
    // Finds or creates the helper for a name. Transform, colour, alpha and outline code may each
    // ask for the same element, and they must all reach the same helper, so that its animations
    // end up together under one name.
    auto it = helpers.find(name);
    if ( it == helpers.end() )
        it = helpers.emplace(name, AnimationHelper(this, name)).first;
    return it->second;
}

void AvdRenderer::Private::render(model::Composition* composition)
{
    fps = composition->fps.get();
    // Written as a negated comparison so that a frame rate that is not a number gives the warning
    // too. The still drawing is built all the same.
    if ( !(fps > 0) )
        warning(tr("The frame rate is not above 0: the animation is not written"));
    static_time = composition->animation->first_frame.get();
    end_time = composition->animation->last_frame.get();

    vector = Element(QStringLiteral("vector"));
    // Size and viewport come from the same numbers, so one unit of the composition is one dp: a
    // width of 512 gives "512dp" with a viewport width of 512, and coordinates need no scaling
    // anywhere else.
    vector.set_attribute(QStringLiteral("android:width"), QStringLiteral("%1dp").arg(composition->width.get()));
    vector.set_attribute(QStringLiteral("android:height"), QStringLiteral("%1dp").arg(composition->height.get()));
    vector.set_attribute(QStringLiteral("android:viewportWidth"), QString::number(composition->width.get()));
    vector.set_attribute(QStringLiteral("android:viewportHeight"), QString::number(composition->height.get()));
    // The drawing takes its name before its contents do, so an item with the same name is the one
    // that gets a number.
    vector.set_attribute(QStringLiteral("android:name"), unique_name(composition, false));
    for ( const auto& child : composition->shapes )
        render_element(child.get(), vector);
}

QString AvdRenderer::Private::unique_name(model::DocumentNode* node, bool add_suffix)
{
    // Returns a name that no other element has, and reserves it. An unnamed node falls back on its
    // id, written as 32 hex digits without dashes.
    QString base = node->name.get();
    if ( base.isEmpty() )
        base = QStringLiteral("item_") + node->uuid.get().toString(QUuid::Id128);

    // The counter is shared by all names and never goes back. If "Star" is taken and the counter
    // stands at 3, the next one becomes "Star_3" and the counter moves to 4; if "Star_3" were
    // taken as well, the loop would go on to "Star_4".
    QString candidate = base;
    if ( add_suffix )
        candidate = base + QStringLiteral("_") + QString::number(name_counter++);
    while ( used_names.contains(candidate) )
        candidate = base + QStringLiteral("_") + QString::number(name_counter++);
    used_names.insert(candidate);
    return candidate;
}

void AvdRenderer::Private::render_element(model::ShapeElement* element, Element& parent)
{
    if ( !shown(element) )
        return;
    // A layer is a group too, so it has to be tested first: as a plain group it would lose its
    // parents, its time range and its mask. Loose shapes get a warning, while styles and trims at
    // this level are passed over silently, having no shapes of their own to act on.
    if ( auto layer = qobject_cast<model::Layer*>(element) )
        render_layer(layer, parent);
    else if ( auto group = qobject_cast<model::Group*>(element) )
        render_group(group, parent);
    else if ( qobject_cast<model::Shape*>(element) )
        warning(tr("%1 should be in a group").arg(element->object_name()));
    else if ( qobject_cast<model::Styler*>(element) || qobject_cast<model::Trim*>(element) )
        return;
    else
        warning(tr("%1 is not supported").arg(element->type_name_human()));
}

void AvdRenderer::Private::render_layer(model::Layer* layer, Element& parent)
{
    // With a composition from 0 to 60, a layer from 60 to 90 is dropped because 60 is not below
    // min(90, 60), and one from -20 to 0 because it ends where the drawing starts. A layer of zero
    // length fails the first test.
    const model::AnimationContainer* range = layer->animation.get();
    if ( range->first_frame.get() >= std::min<double>(range->last_frame.get(), end_time) ||
         range->last_frame.get() <= static_time )
        return; // never shown while the drawing plays
    // Nests from the outside in: the transforms of the parent layers, then the group that shows
    // and hides the layer, then the layer's own group. The time range of this layer thus affects
    // nothing but the layer itself.
    Element& parents = render_layer_parents(layer, parent);
    Element& container = render_layer_range(layer, parents);
    // The first shape of a masked layer is the mask, so a layer without shapes cannot be masked.
    bool masked = layer->mask->mask.get() != model::MaskSettings::NoMask && layer->shapes.size() > 0;
    // A clip path only keeps what lies inside it: clipped by the mask's outline, an inverted
    // mask would show just what it hides.
    const bool clipped = masked && !layer->mask->inverted.get();
    if ( masked && !clipped )
        warning(tr("%1: an inverted mask cannot be a clip path; the layer is written without its mask")
                    .arg(layer->object_name()));
    // Skips the first shape even when the mask is inverted and no clip is made: the mask is never
    // artwork, and drawing it would add a shape the editor does not show.
    Element& group = render_group(layer, container, masked);
    if ( clipped )
    {
        // The clip goes to the front because Android applies it to what is drawn after it in the
        // group. When the mask cannot be a clip the result is null, and the layer is drawn
        // unclipped.
        if ( std::unique_ptr<Element> clip = render_clip_path(layer->shapes[0]) )
            group.prepend(std::move(clip));
    }
}

Element& AvdRenderer::Private::render_layer_parents(model::Layer* layer, Element& parent)
{
    // Recursion goes up the chain before adding a group, so the outermost parent becomes the
    // outermost element, and the group returned is the one nearest to the layer.
    model::Layer* parent_layer = layer->parent.get();
    if ( !parent_layer )
        return parent;
    Element& container = render_layer_parents(parent_layer, parent);
    Element& group = container.append(QStringLiteral("group"));
    // Always numbered, because a parent is written once for each layer that hangs from it, besides
    // its own appearance in the drawing; each copy needs a name of its own for its animation to
    // find it.
    QString name = unique_name(parent_layer, true);
    group.set_attribute(QStringLiteral("android:name"), name);
    render_transform(parent_layer->transform.get(), group, name);
    return group;
}

Element& AvdRenderer::Private::render_layer_range(model::Layer* layer, Element& parent)
{
    // Groups have no visibility to animate: a group around the layer is scaled to nothing
    // while the layer is not shown, which Android draws as nothing at all.
    const model::AnimationContainer* range = layer->animation.get();
    const double first = range->first_frame.get();
    const double last = range->last_frame.get();
    // A layer visible for the whole animation needs no group around it.
    if ( first <= static_time && last >= end_time )
        return parent;

    // A group separate from the layer's own, whose scale attributes are already taken by the
    // layer's transform.
    Element& group = parent.append(QStringLiteral("group"));
    QString name = unique_name(layer, true);
    group.set_attribute(QStringLiteral("android:name"), name);
    const auto scale = [](bool shown) {
        QString value = shown ? QStringLiteral("1") : QStringLiteral("0");
        return Pairs{{QStringLiteral("scaleX"), value}, {QStringLiteral("scaleY"), value}};
    };
    // Steps run in rising time order and begin with the state at the start. In a composition from
    // 0 to 60, a layer from 20 to 40 gets 0 at time 0, 1 at 20 and 0 at 40. The tests below are
    // strict, so an edge that falls on the start adds no second step there, and one on the end
    // adds none at all.
    std::vector<std::pair<double, Pairs>> steps{{static_time, scale(range->time_visible(static_time))}};
    if ( first > static_time && first < end_time && first < last )
        steps.emplace_back(first, scale(true));
    if ( last > static_time && last < end_time && last > first )
        steps.emplace_back(last, scale(false));
    animator(name).render_steps(group, steps);
    return group;
}

// Writes a group in painting order, since Android draws later siblings over earlier ones: first
// the paths for styles that reach into nested groups, then those groups, then the path of the
// group's own shapes on top. The list is sorted into kinds beforehand because a style may stand
// before or after the shapes it paints.
Element& AvdRenderer::Private::render_group(model::Group* group, Element& parent, bool skip_first)
{
    Element& g = parent.append(QStringLiteral("group"));
    QString name = unique_name(group, false);
    g.set_attribute(QStringLiteral("android:name"), name);
    render_transform(group->transform.get(), g, name);
    // Groups have no alpha on Android: their opacity goes into the alpha of the paths in them.
    const bool faded = group->opacity.keyframe_count() > 0 || group->opacity.get() != 1;
    // Must be on the stack before any path inside is written and come off only after the last one.
    // A constant opacity of 1 is left out, as it would change no product.
    if ( faded )
        faded_groups.push_back(group);

    model::Fill* fill = nullptr;
    model::Stroke* stroke = nullptr;
    model::Trim* trim = nullptr;
    std::vector<model::Group*> groups;
    std::vector<model::ShapeElement*> shapes;
    // Android has no modifiers but trims: the outline another modifier makes of what follows
    // it is written among the shapes, in place of what it rewrites; groups with paints of
    // their own after it still draw, as they are.
    bool rewritten = false;
    for ( int i = skip_first ? 1 : 0; i < group->shapes.size(); i++ )
    {
        model::ShapeElement* child = group->shapes[i];
        // An Android path takes one fill, one stroke and one trim, so of several in the list the
        // last one decides. Styles are tested before the general check for hidden items, since
        // they deal with visibility themselves.
        if ( auto as_fill = qobject_cast<model::Fill*>(child) )
            fill = shown(as_fill) ? as_fill : nullptr;
        else if ( auto as_stroke = qobject_cast<model::Stroke*>(child) )
            stroke = shown(as_stroke) ? as_stroke : nullptr;
        else if ( auto as_trim = qobject_cast<model::Trim*>(child) )
            trim = shown(as_trim) ? as_trim : nullptr;
        else if ( !shown(child) )
            continue;
        else if ( auto sub = qobject_cast<model::Group*>(child) )
        {
            if ( !rewritten || has_styles(sub) )
                groups.push_back(sub);
        }
        else if ( rewritten )
            continue;
        else if ( qobject_cast<model::Shape*>(child) )
            shapes.push_back(child);
        else if ( qobject_cast<model::PathModifier*>(child) )
        {
            // The modifier stands in the list like a shape: asked for its shapes, it yields the
            // rewritten outline. Whatever was collected before it stays as it is.
            shapes.push_back(child);
            rewritten = true;
        }
        else
            warning(tr("%1 are not supported").arg(child->type_name_human()));
    }

    // Starts after the mask when there is one, with the same offset as the loop above.
    render_reaching_styles(group, g, skip_first ? 1 : 0);
    for ( model::Group* sub : groups )
        render_group(sub, g);

    if ( !shapes.empty() )
    {
        // A single shape lends the path its own name. Several share a path named after the group,
        // with a number added because the group element already holds the plain name.
        QString path_name = shapes.size() == 1 ? unique_name(shapes[0], false) : unique_name(group, true);
        render_shapes(shapes, path_name, g, fill, stroke, trim);
    }
    if ( faded )
        faded_groups.pop_back();
    return g;
}

void AvdRenderer::Private::render_reaching_styles(model::Group* group, Element& g, int first)
{
    // A fill or stroke paints the groups after it in its list too, all the shapes in them, below
    // them: an Android path reaches no further than its own group, so each such style gets a
    // path of its own for those shapes, before the groups.
    for ( int i = first; i < group->shapes.size(); i++ )
    {
        auto fill = qobject_cast<model::Fill*>(group->shapes[i]);
        auto stroke = qobject_cast<model::Stroke*>(group->shapes[i]);
        if ( !(fill || stroke) || !shown(group->shapes[i]) )
            continue;
        // Gathers the groups that this style paints. In the list fill, A, trim, B the fill reaches
        // A but not B, because any modifier ends its reach, even a hidden one. Layers and hidden
        // groups are passed over without ending it.
        std::vector<const model::Group*> reached;
        for ( int j = i + 1; j < group->shapes.size(); j++ )
        {
            const model::ShapeElement* after = group->shapes[j];
            if ( qobject_cast<const model::Modifier*>(after) )
                break;
            auto sub = qobject_cast<const model::Group*>(after);
            if ( sub && shown(sub) && !qobject_cast<const model::Layer*>(sub) )
                reached.push_back(sub);
        }
        // What the model paints: each group's shapes up to its first modifier, through it.
        std::vector<const model::AnimatableBase*> properties;
        for ( const model::Group* sub : reached )
            collect_subtree_properties(sub, properties);
        const auto outline = [reached](double t) {
            math::bezier::MultiBezier all;
            for ( const model::Group* sub : reached )
                sub->add_shapes(t, all, QTransform());
            return all;
        };
        // An outline that is empty at the start is dropped only if nothing in it is animated;
        // otherwise it may still gain points later on.
        if ( properties.empty() && outline(static_time).beziers().empty() )
            continue;

        Element& path = g.append(QStringLiteral("path"));
        const QString name = unique_name(group->shapes[i], true);
        path.set_attribute(QStringLiteral("android:name"), name);
        // Worked out before the call, which moves the list away. Written as an argument next to
        // the move, it might see an emptied list, because the order in which arguments are
        // evaluated is not fixed.
        const bool every_frame = moves_a_transform(properties);
        animator(name).render_properties(path, std::move(properties), [outline](double t) {
            return Pairs{{QStringLiteral("pathData"), svg::path_data(outline(t)).first}};
        }, every_frame);
        if ( fill )
            render_fill(fill, name, path);
        else
            render_stroke(stroke, name, path);
    }
}

// Makes a clip from the outline of the mask alone; its fills, strokes and opacity play no part. A
// mask that is neither a group nor a shape gives a warning and null, which the caller must check
// for.
std::unique_ptr<Element> AvdRenderer::Private::render_clip_path(model::ShapeElement* mask)
{
    auto clip = std::make_unique<Element>(QStringLiteral("clip-path"));
    QString name = unique_name(mask, false);
    clip->set_attribute(QStringLiteral("android:name"), name);

    if ( auto group = qobject_cast<model::Group*>(mask) )
    {
        // The clip is drawn in the masked layer's space, so it takes the transforms of the
        // mask and of the groups inside it, which animate its outline as much as its shapes do.
        std::vector<const model::AnimatableBase*> properties;
        collect_outline_properties(group, properties);
        const bool every_frame = moves_a_transform(properties);
        animator(name).render_properties(*clip, std::move(properties), [group](double t) {
            return Pairs{{QStringLiteral("pathData"), svg::path_data(group_outline(group, t)).first}};
        }, every_frame);
    }
    else if ( qobject_cast<model::Shape*>(mask) )
    {
        // A lone shape already lies in the layer's space, so no transform is needed.
        render_shapes_to_path_data({mask}, name, *clip);
    }
    else
    {
        warning(tr("%1 cannot be a clip path").arg(mask->object_name()));
        return nullptr;
    }
    return clip;
}

// Android scales and turns about the pivot and then translates, so the pivot is the anchor and the
// translation is position minus anchor. With the anchor at (10, 10) and the position at (50, 30),
// the translation is (40, 20) and the anchor lands on (50, 30). Both properties go into one call
// because a key on either changes the translation. A curved motion is only passed on when the
// anchor has no keyframes, as the curve is then shifted by one fixed offset.
void AvdRenderer::Private::render_transform(model::Transform* transform, Element& element, const QString& name)
{
    AnimationHelper& helper = animator(name);
    helper.render_properties(element, {&transform->anchor_point, &transform->position}, [transform](double t) {
        QPointF a = transform->anchor_point.get_at(t);
        QPointF p = transform->position.get_at(t);
        return Pairs{{QStringLiteral("pivotX"), num(a.x())}, {QStringLiteral("pivotY"), num(a.y())},
                     {QStringLiteral("translateX"), num(p.x() - a.x())}, {QStringLiteral("translateY"), num(p.y() - a.y())}};
    });
    // Android follows a curved motion path only when a path animator gives it.
    if ( transform->anchor_point.keyframe_count() == 0 )
        helper.render_motion(transform->position, transform->anchor_point.get());
    helper.render_properties(element, {&transform->scale}, [transform](double t) {
        QVector2D s = transform->scale.get_at(t);
        return Pairs{{QStringLiteral("scaleX"), num(s.x())}, {QStringLiteral("scaleY"), num(s.y())}};
    });
    helper.render_properties(element, {&transform->rotation}, [transform](double t) {
        return Pairs{{QStringLiteral("rotation"), num(transform->rotation.get_at(t))}};
    });
}

void AvdRenderer::Private::render_shapes(const std::vector<model::ShapeElement*>& shapes, const QString& name,
                                         Element& parent, model::Fill* fill, model::Stroke* stroke, model::Trim* trim)
{
    if ( shapes.empty() )
        return;
    // All the shapes share one path element, so one fill, stroke and trim cover them together. A
    // style that is null is skipped by the function that would write it.
    Element& path = parent.append(QStringLiteral("path"));
    path.set_attribute(QStringLiteral("android:name"), name);
    render_shapes_to_path_data(shapes, name, path);
    render_fill(fill, name, path);
    render_stroke(stroke, name, path);
    render_trim(trim, name, path);
}

void AvdRenderer::Private::render_shapes_to_path_data(const std::vector<model::ShapeElement*>& shapes,
                                                      const QString& name, Element& element)
{
    std::vector<const model::AnimatableBase*> properties;
    bool rewritten = false;
    // A modifier's outline also changes with the elements it rewrites, so their keys are gathered
    // along with its own; a plain shape needs only its own keys.
    for ( model::ShapeElement* shape : shapes )
    {
        auto modifier = qobject_cast<model::Modifier*>(shape);
        if ( modifier )
            collect_modifier_properties(modifier, properties);
        else
            collect_animated_properties(shape, properties);
        rewritten = rewritten || modifier;
    }

    // A rewritten outline does not move straight from key to key: it is written on every frame.
    animator(name).render_properties(element, std::move(properties), [shapes](double t) {
        math::bezier::MultiBezier all;
        for ( model::ShapeElement* shape : shapes )
        {
            const math::bezier::MultiBezier outline = shape->shapes(t);
            for ( const auto& bez : outline.beziers() )
                all.beziers().push_back(bez);
        }
        return Pairs{{QStringLiteral("pathData"), svg::path_data(all).first}};
    }, rewritten);
}

void AvdRenderer::Private::render_fill(model::Fill* fill, const QString& name, Element& path)
{
    // Without a fill no colour is written, and Android leaves the inside of such a path unpainted.
    if ( !fill )
        return;
    render_styler_color(fill, name, QStringLiteral("fillColor"), path);
    render_alpha(QStringLiteral("fillAlpha"), &fill->opacity, name, path);
    // The fill rule is written once, as a fixed attribute with no keyframes.
    path.set_attribute(QStringLiteral("android:fillType"),
                      fill->fill_rule.get() == model::Fill::EvenOdd ? QStringLiteral("evenOdd") : QStringLiteral("nonZero"));
}

void AvdRenderer::Private::render_stroke(model::Stroke* stroke, const QString& name, Element& path)
{
    if ( !stroke )
        return;
    render_styler_color(stroke, name, QStringLiteral("strokeColor"), path);
    render_alpha(QStringLiteral("strokeAlpha"), &stroke->opacity, name, path);
    animator(name).render_properties(path, {&stroke->width}, [stroke](double t) {
        return Pairs{{QStringLiteral("strokeWidth"), num(stroke->width.get_at(t))}};
    });
    // Miter limit, cap and join hold for the whole animation; of the stroke's shape, only the
    // width is given to the helper.
    path.set_attribute(QStringLiteral("android:strokeMiterLimit"), num(stroke->miter_limit.get()));
    switch ( stroke->cap.get() )
    {
        case model::Stroke::ButtCap: path.set_attribute(QStringLiteral("android:strokeLineCap"), QStringLiteral("butt")); break;
        case model::Stroke::SquareCap: path.set_attribute(QStringLiteral("android:strokeLineCap"), QStringLiteral("square")); break;
        case model::Stroke::RoundCap: path.set_attribute(QStringLiteral("android:strokeLineCap"), QStringLiteral("round")); break;
    }
    switch ( stroke->join.get() )
    {
        case model::Stroke::MiterJoin: path.set_attribute(QStringLiteral("android:strokeLineJoin"), QStringLiteral("miter")); break;
        case model::Stroke::BevelJoin: path.set_attribute(QStringLiteral("android:strokeLineJoin"), QStringLiteral("bevel")); break;
        case model::Stroke::RoundJoin: path.set_attribute(QStringLiteral("android:strokeLineJoin"), QStringLiteral("round")); break;
    }
}

void AvdRenderer::Private::render_alpha(const QString& attribute, model::AnimatedProperty<float>* opacity,
                                        const QString& name, Element& path)
{
    // The alpha of a path is a product, so a key on any of its factors has to give the path a key:
    // the style's own opacity and that of each faded group around it.
    std::vector<const model::AnimatableBase*> properties{opacity};
    for ( const model::Group* group : faded_groups )
        properties.push_back(&group->opacity);
    // Takes a copy of the stack, which shrinks again as the walk leaves each group; the function
    // must keep the groups that surround this path. A style at 0.8 inside a group at 0.5 gives
    // 0.4, and a second group at 0.5 around that gives 0.2.
    animator(name).render_properties(path, std::move(properties), [attribute, opacity, groups = faded_groups](double t) {
        double alpha = opacity->get_at(t);
        for ( const model::Group* group : groups )
            alpha *= group->opacity.get_at(t);
        return Pairs{{attribute, num(alpha)}};
    });
}

void AvdRenderer::Private::render_trim(model::Trim* trim, const QString& name, Element& path)
{
    if ( !trim )
        return;
    AnimationHelper& helper = animator(name);
    const std::pair<const char*, model::AnimatedProperty<float>*> props[] = {
        {"trimPathStart", &trim->start}, {"trimPathEnd", &trim->end}, {"trimPathOffset", &trim->offset}};
    // Start, end and offset each get a call of their own, so a key on one adds none to the others.
    // The values are written unscaled.
    for ( const auto& [attribute, prop] : props )
    {
        QString attribute_name = QString::fromLatin1(attribute);
        model::AnimatedProperty<float>* property = prop;
        helper.render_properties(path, {property}, [attribute_name, property](double t) {
            return Pairs{{attribute_name, num(property->get_at(t))}};
        });
    }
}

void AvdRenderer::Private::render_styler_color(model::Styler* styler, const QString& name, const QString& attribute,
                                               Element& path)
{
    // What a style refers to wins over its own colour. With no reference both casts give null and
    // the plain colour at the end is used.
    model::BrushStyle* use = styler->use.get();
    if ( auto named = qobject_cast<model::NamedColor*>(use) )
    {
        // Follows the keyframes of the shared colour and not those of the style, so each path
        // using that colour is animated along with it.
        animator(name).render_properties(path, {&named->color}, [named, attribute](double t) {
            return Pairs{{attribute, render_color(named->color.get_at(t))}};
        });
    }
    else if ( auto gradient = qobject_cast<model::Gradient*>(use) )
    {
        render_gradient(attribute, gradient, path);
    }
    else
    {
        animator(name).render_properties(path, {&styler->color}, [styler, attribute](double t) {
            return Pairs{{attribute, render_color(styler->color.get_at(t))}};
        });
    }
}

void AvdRenderer::Private::render_gradient(const QString& attribute, model::Gradient* gradient, Element& path)
{
    // A colour attribute can only hold text. The aapt:attr element lets the gradient stand inside
    // the path as the value of, for example, android:fillColor, in place of a separate resource
    // file.
    Element& attr = path.append(QStringLiteral("aapt:attr"));
    attr.set_attribute(QStringLiteral("name"), QStringLiteral("android:") + attribute);
    Element& grad = attr.append(QStringLiteral("gradient"));

    switch ( gradient->type.get() )
    {
        case model::Gradient::Linear: grad.set_attribute(QStringLiteral("android:type"), QStringLiteral("linear")); break;
        case model::Gradient::Radial: grad.set_attribute(QStringLiteral("android:type"), QStringLiteral("radial")); break;
        case model::Gradient::Conical: grad.set_attribute(QStringLiteral("android:type"), QStringLiteral("sweep")); break;
    }

    const model::GradientColors* stops = gradient->colors.get();
    // A single keyframe is a constant value, so only two or more count as movement. A gradient may
    // be used by several paths; it goes into the set at its first warning, so that later uses stay
    // silent.
    const bool moves = gradient->start_point.keyframe_count() > 1 || gradient->end_point.keyframe_count() > 1 ||
                       gradient->highlight.keyframe_count() > 1 || (stops && stops->colors.keyframe_count() > 1);
    if ( moves && warned_gradients.insert(gradient).second )
        warning(tr("%1: Android cannot animate a gradient; it is written as it is at the start")
                    .arg(gradient->object_name()));

    // Points, radius and stops are all read at the same start time, so the gradient is consistent
    // with the still picture the vector shows.
    QPointF start = gradient->start_point.get_at(static_time);
    QPointF end = gradient->end_point.get_at(static_time);
    grad.set_attribute(QStringLiteral("android:startX"), num(start.x()));
    grad.set_attribute(QStringLiteral("android:startY"), num(start.y()));
    grad.set_attribute(QStringLiteral("android:endX"), num(end.x()));
    grad.set_attribute(QStringLiteral("android:endY"), num(end.y()));
    if ( gradient->type.get() != model::Gradient::Linear )
    {
        // Radial and sweep gradients are placed by their centre; Android refuses a radial one without a radius.
        grad.set_attribute(QStringLiteral("android:centerX"), num(start.x()));
        grad.set_attribute(QStringLiteral("android:centerY"), num(start.y()));
        // The lower limit of 0.001 keeps the radius above zero even when the start and end points
        // coincide.
        if ( gradient->type.get() == model::Gradient::Radial )
            grad.set_attribute(QStringLiteral("android:gradientRadius"), num(std::max(gradient->radius(static_time), 1e-3)));
    }

    // A gradient without a colour list is written without items. Otherwise each stop is a pair of
    // offset and colour: opaque red at 0.5 gives an item with offset 0.5 and colour #ffff0000.
    if ( model::GradientColors* colors = gradient->colors.get() )
    {
        for ( const auto& stop : colors->colors.get_at(static_time) )
        {
            Element& item = grad.append(QStringLiteral("item"));
            item.set_attribute(QStringLiteral("android:color"), render_color(stop.second));
            item.set_attribute(QStringLiteral("android:offset"), num(stop.first));
        }
    }
}

// Helpers exist for still elements as well, because they are created on first use; the empty ones
// are skipped so that these get no target.
void AvdRenderer::Private::write_targets(TextWriter& writer) const
{
    for ( const auto& [name, helper] : helpers )
        if ( !helper.empty() )
            helper.write_object_animators(writer);
}

AvdRenderer::AvdRenderer(const app::log::MessageCallback& on_warning)
    : d(std::make_unique<Private>(on_warning))
{
}

AvdRenderer::~AvdRenderer() = default;

void AvdRenderer::render(model::Composition* composition)
{
    d->render(composition);
}

// Expects render() to have run, since that fills both the vector and the helpers read here. The
// result is that of the writer's final step.
bool AvdRenderer::write(QIODevice& device)
{
    // The text goes out as it is made: only the `vector` is held whole, which is what the
    // drawing looks like at its start, and the keyframes the targets are written from.
    TextWriter writer(device);
    Element root(QStringLiteral("animated-vector"));
    root.set_attribute(QStringLiteral("xmlns"), svg::detail::xmlns.at(QStringLiteral("android")));
    // The table is shared with the SVG code, so only the namespaces that belong to Android are
    // picked out of it.
    for ( const auto& [prefix, uri] : svg::detail::xmlns )
        if ( uri.contains(QLatin1String("android")) )
            root.set_attribute(QStringLiteral("xmlns:") + prefix, uri);
    writer.begin(root);

    Element drawable(QStringLiteral("aapt:attr"));
    drawable.set_attribute(QStringLiteral("name"), QStringLiteral("android:drawable"));
    // Each begin() needs its matching end(), in reverse order. The drawable has to be closed
    // before the targets are written, because they are its siblings inside the root and not part
    // of it.
    writer.begin(drawable);
    writer.write(d->vector);
    writer.end();

    d->write_targets(writer);
    writer.end();
    return writer.finish();
}

} // namespace orvanth::io::avd
