/*
 * Turns shapes, groups, layers, images and precompositions into SVG elements, with SMIL animation
 * when the export is animated. Container writers open a g element, set its transform, opacity and
 * visibility, and pass their children to write_shape_list, while leaf writers emit rect, ellipse,
 * image or path elements. Shared state such as modifiers, precomps and id_suffix is changed around
 * nested content and put back afterwards, so an early return in between would affect the siblings.
 * Stepped display changes go through sample_steps and write_steps, path changes through
 * AnimationData. Masks, filters and clips are added to defs and referenced by id.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QCoreApplication>

#include "io/svg/detail/blend_mode_names.hpp"
#include "io/svg/path_data.hpp"
#include "io/svg/svg_renderer_p.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/styler.hpp"
#include "model/shapes/text_shape.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::io::svg {

namespace {

/// The corner radius a rectangle of @p size draws with @p radius: at most half its shorter side.
double bounded_radius(double radius, const QSizeF& size)
{
    // With a radius of 30 on a 100 by 40 rectangle, half the shorter side is 20, so 20 is used. A
    // radius of 15 comes back unchanged, which lets corners_within_sides detect a cut by comparing
    // for equality.
    return std::min(radius, std::min(size.width(), size.height()) / 2);
}

/// Whether every radius @p rect is keyed or set to is at most half the shorter side of every size it has.
bool corners_within_sides(const model::Rect* rect)
{
    // The current values go in first, so that properties without keyframes are tested too.
    std::vector<QSizeF> sizes{rect->size.get()};
    for ( int i = 0; i < rect->size.keyframe_count(); i++ )
        sizes.push_back(rect->size.keyframe(i)->get());
    std::vector<float> radii{rect->rounded.get()};
    for ( int i = 0; i < rect->rounded.keyframe_count(); i++ )
        radii.push_back(rect->rounded.keyframe(i)->get());
    // Sizes and radii are paired regardless of their times: a radius of 20 keyed at one moment and
    // a height of 30 keyed at another give false even if they never meet. A false sends
    // write_shape_rect to the branch that combines both properties.
    for ( const QSizeF& size : sizes )
        for ( float radius : radii )
            if ( bounded_radius(radius, size) != radius )
                return false;
    return true;
}

/// Every animated property of @p object and of the objects it embeds or contains.
void collect_animated(const model::Object* object, std::vector<const model::AnimatableBase*>& out)
{
    // The recursive calls append to the same list and nothing clears it, so write_path can gather
    // several sources into one vector.
    for ( model::BaseProperty* property : object->properties() )
    {
        if ( property->traits().has(model::PropertyTraits::Animated) )
        {
            if ( auto animatable = dynamic_cast<const model::AnimatableBase*>(property) )
                out.push_back(animatable);
        }
        else if ( auto sub = dynamic_cast<const model::SubObjectPropertyBase*>(property) )
        {
            collect_animated(sub->sub_object(), out);
        }
    }

    // A group drawn as one path moves with all of its content.
    if ( auto group = qobject_cast<const model::Group*>(object) )
        for ( const auto& child : group->shapes )
            collect_animated(child.get(), out);
}

/// The layer's time range mapped onto the exported range as a SMIL key time.
QString range_key_time(double frame, double ip, double op)
{
    // Needs op to differ from ip. For a range of 0 to 120, frame 30 gives 0.250000, while frames
    // -10 and 150 are clamped to 0 and 1, as SMIL accepts key times only within that span.
    return QString::number(std::clamp((frame - ip) / (op - ip), 0.0, 1.0), 'f', 6);
}

} // namespace

// QDomElement is a handle to a shared node, so attributes that write_group_shape sets on the
// returned copy land on the element opened here.
QDomElement SvgRenderer::Private::start_group(QDomElement& parent, model::DocumentNode* node)
{
    QDomElement group = element(parent, "g");
    group.setAttribute(QStringLiteral("id"), id(node));
    group.setAttribute(QStringLiteral("inkscape:label"), node->object_name());
    return group;
}

// Mask, time range, transform, opacity and blend mode are all set on the one g that holds the
// children, so they apply to the content as a whole. Only a layer can be skipped by its render
// flag, nested in its ancestors' transforms, masked or limited to a time range.
void SvgRenderer::Private::write_group_shape(QDomElement& parent, model::Group* group)
{
    auto layer = qobject_cast<model::Layer*>(group);
    QDomElement g;
    if ( layer )
    {
        // Returning before an element is created leaves no trace of the layer, not even an empty
        // group.
        if ( !layer->render.get() )
            return;
        if ( model::Layer* parent_layer = layer->parent.get() )
        {
            QDomElement inner = recurse_parents(parent, parent_layer, layer);
            g = start_layer(inner, layer);
        }
        else
        {
            g = start_layer(parent, layer);
        }
    }
    else
    {
        g = start_group(parent, group);
    }

    // The first shape of a masked layer is the mask's source, which write_mask draws into defs.
    // Starting the children at 1 keeps it from also being painted as content.
    int first_child = 0;
    if ( layer && layer->mask->has_mask() )
    {
        write_mask(g, layer);
        first_child = 1;
    }

    // An animated display overrides the static attribute. A layer whose visible flag is off must
    // not get the range animation, as its "inline" steps would bring the layer back over the
    // "none" set by write_visibility_attributes.
    if ( layer && layer->visible.get() )
        write_layer_range(g, layer);

    transform_to_attr(g, group->transform.get(), group->auto_orient.get());
    write_property(g, &group->opacity, QStringLiteral("opacity"));
    if ( group->blend_mode.get() != model::Group::Normal )
        g.setAttribute(QStringLiteral("style"), QStringLiteral("mix-blend-mode:") + detail::blend_mode_css(group->blend_mode.get()));
    write_visibility_attributes(g, group);

    std::vector<model::ShapeElement*> children;
    children.reserve(group->shapes.size());
    for ( int i = first_child; i < group->shapes.size(); i++ )
        children.push_back(group->shapes[i]);
    // A layer's content starts with an empty modifier list, so modifiers gathered around the layer
    // do not reach inside. A plain group leaves the list in place for its content. The exchange
    // and the later move must stay paired, or the siblings after the layer would lose their
    // modifiers.
    std::vector<model::Modifier*> enclosing;
    if ( layer )
        enclosing = std::exchange(modifiers, {});
    write_shape_list(g, children);
    if ( layer )
        modifiers = std::move(enclosing);
}

// Opens one wrapper g for each ancestor and returns the innermost, in which the layer itself is
// then opened. For a layer whose parent is B, with A as the parent of B, the nesting is A, B,
// layer, so the transforms combine in the order of the parenting.
QDomElement SvgRenderer::Private::recurse_parents(QDomElement& parent, model::Layer* ancestor, model::Layer* layer)
{
    // Ancestors from the direct parent up; the model refuses parent cycles, the set guards anyway.
    std::vector<model::Layer*> chain;
    std::set<model::Layer*> seen;
    // The insertion reports false for an ancestor already seen, which ends the walk: a chain A, B,
    // A stops after A and B.
    for ( model::Layer* up = ancestor; up && seen.insert(up).second; up = up->parent.get() )
        chain.push_back(up);

    QDomElement current = parent;
    // The chain runs from the direct parent outwards, so it is read backwards to make the furthest
    // ancestor the outermost element.
    for ( auto it = chain.rbegin(); it != chain.rend(); ++it )
        current = start_layer_recurse_parents(current, *it, layer);
    return current;
}

// Carries over just the ancestor's transform. Its opacity, visibility and mask are not written
// here, so parenting moves a layer without fading or hiding it.
QDomElement SvgRenderer::Private::start_layer_recurse_parents(QDomElement& parent, model::Layer* ancestor, model::Layer* layer)
{
    QDomElement g = element(parent, "g");
    // An ancestor gets a new wrapper for each layer below it, so its own id would occur several
    // times in the document; joining both ids keeps the wrappers apart.
    g.setAttribute(QStringLiteral("id"), id(layer) + QLatin1Char('_') + id(ancestor));
    g.setAttribute(
        QStringLiteral("inkscape:label"),
        QCoreApplication::translate("QObject", "%1 (%2)").arg(layer->object_name(), ancestor->object_name())
    );
    g.setAttribute(QStringLiteral("inkscape:groupmode"), QStringLiteral("layer"));
    transform_to_attr(g, ancestor->transform.get(), false);
    return g;
}

// A still gets a fixed display value if the layer is out of range. An animated export gets a
// stepped display animation, or nothing when the layer covers the whole range.
void SvgRenderer::Private::write_layer_range(QDomElement& element_, model::Layer* layer)
{
    const double first = layer->animation->first_frame.get();
    const double last = layer->animation->last_frame.get();

    if ( !animating() )
    {
        // A still of a time outside the layer's range does not show it, as the model does not draw it.
        if ( !layer->animation->time_visible(local_time()) )
            element_.setAttribute(QStringLiteral("display"), QStringLiteral("none"));
        return;
    }

    const QString visible = QStringLiteral("inline");
    const QString hidden = QStringLiteral("none");
    QStringList values;
    QStringList key_times;
    if ( remapped() )
    {
        // A remapped time may enter and leave the range any number of times: each frame says.
        sample_steps([&](double local) { return layer->animation->time_visible(local) ? visible : hidden; },
                     values, key_times);
        // A single "inline" step means that the layer shows on every sampled frame and needs no
        // animation. A single "none" is kept, since it is what hides the layer throughout.
        if ( values.size() <= 1 && (values.isEmpty() || values.back() == visible) )
            return;
    }
    else
    {
        // The layer's frames are compared with those of its own composition; ip and op serve only
        // when there is no owner. The mapping to the exported timeline comes later, when the key
        // times are written.
        double comp_first = ip;
        double comp_last = op;
        if ( model::Composition* composition = layer->owner_composition() )
        {
            comp_first = composition->animation->first_frame.get();
            comp_last = composition->animation->last_frame.get();
        }

        // With an exported range of 0 to 100 and times that map to themselves, a layer from 20 to
        // 60 in a composition from 0 to 100 gets the values none, inline, none at the key times 0,
        // 0.2 and 0.6.
        const bool starts_late = first > comp_first;
        const bool ends_early = last < comp_last;
        if ( !starts_late && !ends_early )
            return;

        // The range is on the layer's own timeline, which precompositions map onto the exported one.
        key_times << QStringLiteral("0");
        // Values and key times must stay equal in number: the 0 above belongs to the first value
        // in either branch, and each further value brings its own time.
        if ( starts_late )
        {
            values << hidden << visible;
            key_times << range_key_time(map_time(first), ip, op);
        }
        else
        {
            values << visible;
        }
        if ( ends_early )
        {
            values << hidden;
            key_times << range_key_time(map_time(last), ip, op);
        }
    }

    write_steps(element_, QStringLiteral("display"), values, key_times);
}

// Reduces a state asked for at each frame to its changes. The states a, a, b, a over four frames
// become a, b, a, with the times of the first, third and fourth frame. Both lists are appended to
// in step, so the caller passes them in empty.
void SvgRenderer::Private::sample_steps(const std::function<QString(double)>& state, QStringList& values,
                                        QStringList& key_times) const
{
    for ( double t : frame_times() )
    {
        // The state is asked for in local time, but the key time comes from the exported frame t,
        // because the animation element runs on the exported clock.
        QString value = state(unmap_time(t));
        if ( values.isEmpty() || values.back() != value )
        {
            values << std::move(value);
            key_times << range_key_time(t, ip, op);
        }
    }
}

// Expects one key time for each value, the first of them 0, as SMIL requires.
void SvgRenderer::Private::write_steps(QDomElement& element_, const QString& attribute, const QStringList& values,
                                       const QStringList& key_times)
{
    QDomElement animation = element(element_, "animate");
    // Dividing frames by fps gives seconds: a range of 30 to 90 at 30 frames per second begins at
    // 1 and lasts 2.
    animation.setAttribute(QStringLiteral("begin"), QString::number(ip / fps, 'f', 6));
    animation.setAttribute(QStringLiteral("dur"), QString::number((op - ip) / fps, 'f', 6));
    // Discrete mode holds each value until the next key time and the last one until the end. Words
    // such as none and inline have nothing between them to interpolate.
    animation.setAttribute(QStringLiteral("calcMode"), QStringLiteral("discrete"));
    animation.setAttribute(QStringLiteral("attributeName"), attribute);
    animation.setAttribute(QStringLiteral("values"), values.join(QLatin1Char(';')));
    animation.setAttribute(QStringLiteral("keyTimes"), key_times.join(QLatin1Char(';')));
    animation.setAttribute(QStringLiteral("repeatCount"), QStringLiteral("indefinite"));
}

void SvgRenderer::Private::write_mask(QDomElement& element_, model::Layer* layer)
{
    const QString mask_id = QStringLiteral("clip_") + id(layer);
    QDomElement mask = element(defs, "mask");
    mask.setAttribute(QStringLiteral("id"), mask_id);

    QDomElement content = mask;
    const bool luma = layer->mask->mask.get() == model::MaskSettings::Luma;
    if ( layer->mask->inverted.get() )
    {
        // Inverted: white everywhere, read by luminance, under the mask source painted black
        // with its own alpha (an alpha mask) or in inverted colours (a luma mask).
        mask.setAttribute(QStringLiteral("mask-type"), QStringLiteral("luminance"));
        // The reference points at the member that remembers the filter's id, so the first inverted
        // mask of a kind defines the filter and later ones reuse it.
        QString& filter_id = luma ? mask_invert_luma_filter : mask_invert_filter;
        if ( filter_id.isEmpty() )
        {
            filter_id = luma ? QStringLiteral("mask_invert_luma") : QStringLiteral("mask_invert");
            QDomElement filter = element(defs, "filter");
            filter.setAttribute(QStringLiteral("id"), filter_id);
            // Luminance is inverted in the colours the mask reads, not in linear light.
            if ( luma )
                filter.setAttribute(QStringLiteral("color-interpolation-filters"), QStringLiteral("sRGB"));
            QDomElement matrix = element(filter, "feColorMatrix");
            matrix.setAttribute(QStringLiteral("type"), QStringLiteral("matrix"));
            // In the luma matrix each colour c becomes 1 - c and alpha is kept, so 0.25 turns into
            // 0.75. The other matrix sets the colours to zero and keeps alpha: a source pixel of
            // alpha 0.3 over the white rectangle leaves a luminance of 0.7.
            matrix.setAttribute(QStringLiteral("values"),
                                luma ? QStringLiteral("-1 0 0 0 1 0 -1 0 0 1 0 0 -1 0 1 0 0 0 1 0")
                                     : QStringLiteral("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0"));
        }
        // Where the source paints nothing, this white remains and the layer shows. It has to
        // precede the content group, as later elements paint on top.
        QDomElement background = element(mask, "rect");
        background.setAttribute(QStringLiteral("x"), QStringLiteral("-100000"));
        background.setAttribute(QStringLiteral("y"), QStringLiteral("-100000"));
        background.setAttribute(QStringLiteral("width"), QStringLiteral("200000"));
        background.setAttribute(QStringLiteral("height"), QStringLiteral("200000"));
        write_style(background, {{QStringLiteral("fill"), QStringLiteral("#ffffff")}});
        content = element(mask, "g");
        content.setAttribute(QStringLiteral("filter"),
                             QStringLiteral("url(#%1)").arg(luma ? mask_invert_luma_filter : mask_invert_filter));
    }
    else
    {
        mask.setAttribute(QStringLiteral("mask-type"), luma ? QStringLiteral("luminance") : QStringLiteral("alpha"));
    }

    // The source is drawn only when at least one more shape follows it, since otherwise the layer
    // has no content to mask.
    if ( layer->shapes.size() >= 2 )
        write_shape(content, layer->shapes[0], false);

    element_.setAttribute(QStringLiteral("mask"), QStringLiteral("url(#%1)").arg(mask_id));
}

// Only display changes the rendering; sodipodi:insensitive is an editor attribute that locks the
// object in Inkscape.
void SvgRenderer::Private::write_visibility_attributes(QDomElement& element_, model::VisualNode* node)
{
    if ( !node->visible.get() )
        element_.setAttribute(QStringLiteral("display"), QStringLiteral("none"));
    if ( node->locked.get() )
        element_.setAttribute(QStringLiteral("sodipodi:insensitive"), QStringLiteral("true"));
}

void SvgRenderer::Private::write_image(model::Image* image, QDomElement& parent)
{
    model::Bitmap* bitmap = image->image.get();
    // Without a bitmap no element is written, as there would be nothing to refer to.
    if ( !bitmap )
        return;

    QDomElement element_ = element(parent, "image");
    element_.setAttribute(QStringLiteral("x"), QStringLiteral("0"));
    element_.setAttribute(QStringLiteral("y"), QStringLiteral("0"));
    element_.setAttribute(QStringLiteral("width"), QString::number(bitmap->width.get()));
    element_.setAttribute(QStringLiteral("height"), QString::number(bitmap->height.get()));
    transform_to_attr(element_, image->transform.get(), false);
    QString href;
    // Bitmaps that are already embedded, or that have no file name, take the other branch and use
    // the URL the bitmap itself provides.
    if ( !bitmap->embedded() && !bitmap->filename.get().isEmpty() )
    {
        // A linked file is embedded: its absolute path would give away the machine's folders
        // and break as soon as the SVG is moved or shared.
        const QString format = bitmap->format.get().isEmpty() ? QStringLiteral("png") : bitmap->format.get().toLower();
        href = QStringLiteral("data:image/%1;base64,%2").arg(format, QString::fromLatin1(bitmap->image_data().toBase64()));
    }
    else
    {
        href = bitmap->to_url().toString();
    }
    element_.setAttribute(QStringLiteral("xlink:href"), href);
}

void SvgRenderer::Private::write_precomp_layer(model::PreCompLayer* layer, QDomElement& parent)
{
    model::Composition* composition = layer->composition.get();
    // Each nested precomposition pushes onto precomps, so its size is the nesting depth, and a
    // composition that contains itself stops at max_paint_depth. nested_draws.take() stands last,
    // so it is called only for layers that pass the first two tests.
    if ( !composition || int(precomps.size()) >= model::PreCompLayer::max_paint_depth || !nested_draws.take() )
        return;

    const QString clip_id = QStringLiteral("clip_") + id(layer);
    QDomElement clip = element(defs, "clipPath");
    clip.setAttribute(QStringLiteral("id"), clip_id);
    clip.setAttribute(QStringLiteral("clipPathUnits"), QStringLiteral("userSpaceOnUse"));
    // The layer shows its composition clipped to its own size, which need not be the
    // composition's; a layer without one (negative) shows nothing.
    const QSizeF size = layer->size.get();
    QDomElement rect = element(clip, "rect");
    rect.setAttribute(QStringLiteral("x"), QStringLiteral("0"));
    rect.setAttribute(QStringLiteral("y"), QStringLiteral("0"));
    // SVG does not allow negative lengths, so they become 0, and a clip of no area hides
    // everything.
    rect.setAttribute(QStringLiteral("width"), num(std::max(size.width(), 0.)));
    rect.setAttribute(QStringLiteral("height"), num(std::max(size.height(), 0.)));

    QDomElement g = start_layer(parent, layer);
    // The layer's own transform runs on the timeline the layer sits in.
    transform_to_attr(g, layer->transform.get(), false);
    g.setAttribute(QStringLiteral("clip-path"), QStringLiteral("url(#%1)").arg(clip_id));
    write_visibility_attributes(g, layer);

    // Its opacity is read at its own time: the shown composition's, unless it remaps time.
    const bool remaps = layer->remaps_time.get();
    if ( remaps )
        write_property(g, &layer->opacity, QStringLiteral("opacity"));
    // The push marks the switch to the shown composition's time. The transform, and the opacity of
    // a layer that remaps time, are written before it; the opacity of other layers comes after it.
    // Moving the push would read them on the wrong timeline.
    precomps.push_back(layer);
    // A composition shown by several layers is written once for each: the ids of every showing
    // after the first tell it apart, so that references (repeated content, masks) find their own.
    showings++;
    const QString outer_suffix = id_suffix;
    // The count before the increment is 0 for the first showing, which keeps its plain ids.
    // showings counts the precomposition layers of all compositions: a repeated showing that is
    // the fifth layer written adds _in5, and a repeat inside it can extend that to _in5_in6.
    if ( composition_showings[composition]++ > 0 )
        id_suffix += QStringLiteral("_in") + QString::number(showings);
    if ( !remaps )
        write_property(g, &layer->opacity, QStringLiteral("opacity"));
    std::vector<model::ShapeElement*> shapes;
    shapes.reserve(composition->shapes.size());
    for ( const auto& shape : composition->shapes )
        shapes.push_back(shape.get());
    std::vector<model::Modifier*> enclosing = std::exchange(modifiers, {});
    write_shape_list(g, shapes);
    // Modifiers, suffix and stack return to their outer values, so the next sibling is written as
    // if this layer had not been entered. showings and composition_showings keep counting, which
    // keeps later suffixes distinct.
    modifiers = std::move(enclosing);
    id_suffix = outer_suffix;
    precomps.pop_back();
}

// Shapes with a writer of their own are tested first, and the rest fall back to a path. Stylers
// are kept out of that fallback and write nothing here.
void SvgRenderer::Private::write_shape_shape(QDomElement& parent, model::ShapeElement* shape, const Style& style)
{
    if ( auto rect = qobject_cast<model::Rect*>(shape) )
        write_shape_rect(parent, rect, style);
    else if ( auto ellipse = qobject_cast<model::Ellipse*>(shape) )
        write_shape_ellipse(parent, ellipse, style);
    else if ( auto star = qobject_cast<model::PolyStar*>(shape) )
        write_shape_star(parent, star, style);
    else if ( auto text = qobject_cast<model::TextShape*>(shape) )
        write_shape_text(parent, text, style);
    else if ( !qobject_cast<model::Styler*>(shape) )
        write_bezier(parent, shape, style);
}

void SvgRenderer::Private::write_shape_rect(QDomElement& parent, model::Rect* rect, const Style& style)
{
    QDomElement element_ = element(parent, "rect");
    write_style(element_, style);
    // The model's position is the centre, while SVG wants the top left corner: position (50, 50)
    // and size (20, 10) give x 40 and y 45. Both properties are joined because a change in either
    // moves that corner.
    write_properties(element_, {&rect->position, &rect->size}, {QStringLiteral("x"), QStringLiteral("y")},
                     [](const std::vector<QVariant>& values) {
                         const QSizeF size = values[1].toSizeF();
                         return callback_point_result(values[0].toPointF() - QPointF(size.width() / 2, size.height() / 2));
                     });
    write_properties(element_, {&rect->size}, {QStringLiteral("width"), QStringLiteral("height")},
                     [](const std::vector<QVariant>& values) {
                         const QSizeF size = values[0].toSizeF();
                         return QStringList{num(size.width()), num(size.height())};
                     });
    // The corners round by at most half the shorter side, as the rectangle draws; SVG would
    // take the radius up to half of each side apart, and a pill would become an ellipse.
    if ( corners_within_sides(rect) )
    {
        // Writing ry alone is enough, as SVG gives a missing rx the same value. With no cut
        // needed, the radius keeps its own keyframes and easings.
        write_property(element_, &rect->rounded, QStringLiteral("ry"));
        return;
    }
    // A radius of 50 on a 100 by 40 rectangle becomes 20 here; left at 50, SVG would round by 50
    // across and 20 down. The size takes part because the limit moves with it.
    write_properties(element_, {&rect->rounded, &rect->size}, {QStringLiteral("ry")},
                     [](const std::vector<QVariant>& values) {
                         return QStringList{num(bounded_radius(values[0].toDouble(), values[1].toSizeF()))};
                     });
}

void SvgRenderer::Private::write_shape_ellipse(QDomElement& parent, model::Ellipse* ellipse, const Style& style)
{
    QDomElement element_ = element(parent, "ellipse");
    write_style(element_, style);
    write_properties(element_, {&ellipse->position}, {QStringLiteral("cx"), QStringLiteral("cy")}, &Private::callback_point);
    // SVG wants radii where the model has the full extent, so a size of 80 by 40 gives rx 40 and
    // ry 20.
    write_properties(element_, {&ellipse->size}, {QStringLiteral("rx"), QStringLiteral("ry")},
                     [](const std::vector<QVariant>& values) {
                         const QSizeF size = values[0].toSizeF();
                         return QStringList{num(size.width() / 2), num(size.height() / 2)};
                     });
}

// Writes the star as a path, then adds the parameters with which Inkscape keeps a straight-edged
// star editable. They are read at local_time() and stay fixed; any movement is in the animated
// path data.
void SvgRenderer::Private::write_shape_star(QDomElement& parent, model::PolyStar* star, const Style& style)
{
    QDomElement element_ = write_bezier(parent, star, style);

    // A roundness with keyframes counts as rounded even if it is zero at present, because the
    // attributes below state a fixed inkscape:rounded of 0.
    const auto sharp = [](const model::AnimatedProperty<float>& roundness) {
        return roundness.keyframe_count() == 0 && std::abs(roundness.get()) <= 0.00001;
    };
    if ( !sharp(star->outer_roundness) || !sharp(star->inner_roundness) )
        return;

    constexpr double pi = 3.141592653589793;
    const double t = local_time();
    const int points = star->points.get_at(t);
    const QPointF center = star->position.get_at(t);
    // SVG angles start at the positive x axis with y pointing down, so taking off 90 degrees makes
    // an angle of 0 point up: it becomes about -1.5708 radians.
    const double arg1 = (star->angle.get_at(t) - 90) * pi / 180;
    element_.setAttribute(QStringLiteral("sodipodi:type"), QStringLiteral("star"));
    element_.setAttribute(QStringLiteral("inkscape:randomized"), QStringLiteral("0"));
    element_.setAttribute(QStringLiteral("inkscape:rounded"), QStringLiteral("0"));
    element_.setAttribute(QStringLiteral("sodipodi:sides"), QString::number(points));
    set_attribute(element_, QStringLiteral("inkscape:flatsided"), star->type.get() == model::PolyStar::Polygon);
    element_.setAttribute(QStringLiteral("sodipodi:cx"), num(center.x()));
    element_.setAttribute(QStringLiteral("sodipodi:cy"), num(center.y()));
    element_.setAttribute(QStringLiteral("sodipodi:r1"), num(star->outer_radius.get_at(t)));
    element_.setAttribute(QStringLiteral("sodipodi:r2"), num(star->inner_radius.get_at(t)));
    element_.setAttribute(QStringLiteral("sodipodi:arg1"), num(arg1));
    // The second radius is turned by half a step between points, which is 36 degrees for 5 points.
    // The lower bound of 1 avoids a division by zero.
    element_.setAttribute(QStringLiteral("sodipodi:arg2"), num(arg1 + pi / std::max(points, 1)));
}

QDomElement SvgRenderer::Private::write_bezier(QDomElement& parent, model::ShapeElement* shape, const Style& style)
{
    return write_path(parent, {shape}, style, [shape](double t) { return shape->shapes(t); });
}

// Writes the path as it is at local_time() and, when animating, an animation of d. The sources
// supply only key times and easings, and shapes supplies the geometry in local time. A property
// that shapes depends on but no source contains would therefore change without a key.
QDomElement SvgRenderer::Private::write_path(QDomElement& parent, const std::vector<model::ShapeElement*>& sources,
                                             const Style& style, const std::function<math::bezier::MultiBezier(double)>& shapes)
{
    QDomElement path = element(parent, "path");
    write_style(path, style);
    const auto [d, types] = path_data(shapes(local_time()));
    path.setAttribute(QStringLiteral("d"), d);
    path.setAttribute(QStringLiteral("sodipodi:nodetypes"), types);

    if ( !animating() )
        return path;

    std::vector<const model::AnimatableBase*> properties;
    for ( model::ShapeElement* source : sources )
        collect_animated(source, properties);
    model::JoinAnimatables joined = join_times(std::move(properties));
    const auto& keyframes = joined.keyframes();
    // With fewer than two keys the path does not change, and the static d is enough.
    if ( keyframes.size() < 2 )
        return path;

    // A path of no segments still needs data: an empty value would void the whole animation.
    const auto value = [](const math::bezier::MultiBezier& bez) {
        const QString d = path_data(bez).first;
        return QStringList{d.isEmpty() ? QStringLiteral("M 0,0") : d};
    };
    // The sampler refers to shapes and value by reference, so data must not outlive this call.
    AnimationData data(this, {QStringLiteral("d")}, int(keyframes.size()), [&shapes, &value](double t) {
        return value(shapes(t));
    });
    std::vector<math::bezier::MultiBezier> key_shapes;
    key_shapes.reserve(keyframes.size());
    for ( const auto& keyframe : keyframes )
        key_shapes.push_back(shapes(keyframe.time));
    // Players move between two paths only when they have the same commands: keys whose paths
    // differ (a trim, a shape that gains points) would jump from one to the next, or be refused.
    const auto layout = [](const math::bezier::MultiBezier& bez) {
        std::vector<std::pair<int, bool>> parts;
        for ( const math::bezier::Bezier& part : bez.beziers() )
            parts.emplace_back(part.size(), part.closed());
        return parts;
    };
    const auto first_layout = layout(key_shapes.front());
    // Closed parts of 4, 4 and 5 points at three keys differ in layout, so the path is sampled by
    // frame instead of being keyed.
    if ( std::any_of(key_shapes.begin() + 1, key_shapes.end(), [&](const auto& bez) { return layout(bez) != first_layout; }) )
        data.sample_each_frame();
    // When frames are sampled, add_dom gets the paths through the sampler and needs no keyframes.
    // Otherwise key_shapes and keyframes share their indices, and the local key times are mapped
    // to the exported range.
    if ( !data.samples_frames() )
        for ( std::size_t i = 0; i < keyframes.size(); i++ )
            data.add_keyframe(map_time(keyframes[i].time), value(key_shapes[i]), keyframes[i].transition());
    data.add_dom(path, "animate");
    return path;
}

// QDomElement has no overload for bool: passed directly, the value would be stored as 1 or 0
// instead of a word.
void SvgRenderer::Private::set_attribute(QDomElement& element_, const QString& name, bool value)
{
    element_.setAttribute(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace orvanth::io::svg
