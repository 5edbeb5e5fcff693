/*
 * Builds the drawing of an Android vector drawable on top of the SVG parser's private class.
 * on_parse finds the vector elements, parse_vector makes a scaled layer of each, and parse_shape
 * passes group and path elements to their handlers, with groups going deeper through
 * parse_children. Handlers set the static values first and then add keyframes from get_animations,
 * which finds them by the element's name in the animations map. All animators must be in that map
 * before shapes are parsed, as an entry is resolved on first use.
 */
#include "io/avd/avd_parser.hpp"

#include <algorithm>

#include <QFileInfo>
#include <QRegularExpression>

#include "io/avd/avd_parser_p.hpp"
#include "io/base.hpp"
#include "io/svg/detail/path_d_parser.hpp"
#include "model/assets/composition.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/transform.hpp"

namespace orvanth::io::avd {

namespace {

using Handler = void (AvdParser::Private::*)(const svg::detail::SvgParserPrivate::ParseFuncArgs&);

// parse_shape passes over tags without an entry. One is clip-path, which parseshape_group reads
// from the group itself.
const std::map<QString, Handler>& shape_parsers()
{
    static const std::map<QString, Handler> parsers = {
        {QStringLiteral("group"), &AvdParser::Private::parseshape_group},
        {QStringLiteral("path"), &AvdParser::Private::parseshape_path},
    };
    return parsers;
}

/// A folder of a res/ tree: a resource type with optional qualifiers (drawable-nodpi, values-v21).
bool is_resource_folder(const QString& name)
{
    // Anchored at both ends, so "drawable-nodpi" matches and "my-drawable" does not.
    static const QRegularExpression folder(QStringLiteral(
        "^(anim|animator|color|drawable|font|interpolator|layout|menu|mipmap|raw|values|xml)(-[A-Za-z0-9_+-]+)?$"));
    return folder.match(name).hasMatch();
}

} // namespace

AvdParser::Private::Private(model::Document* document, const app::log::MessageCallback& on_warning,
                            ImportExport* io, QSize forced_size, double default_time, std::optional<QDir> dir)
    : SvgParserPrivate(document, on_warning, io, forced_size, default_time), resource_dir(std::move(dir))
{
    if ( resource_dir )
    {
        // A file inside res/drawable refers to @anim/... and @color/... as folders beside its own.
        res_root = *resource_dir;
        // A file in "res/drawable-v24" gets "res" as its root, while one in a folder such as
        // "icons" keeps that folder.
        if ( is_resource_folder(resource_dir->dirName()) )
        {
            QDir parent = *resource_dir;
            if ( parent.cdUp() )
                res_root = parent;
        }
    }
}

// A side the root does not give keeps the size already set; parse_vector may still replace it.
QSizeF AvdParser::Private::get_size(const QDomElement& root)
{
    return QSizeF(len_attr(root, QStringLiteral("width"), size.width()),
                  len_attr(root, QStringLiteral("height"), size.height()));
}

void AvdParser::Private::on_parse(const QDomElement& root)
{
    // Android leaves a path without "fillColor" unfilled: a black fill would cover every outline.
    static const Style default_style;

    bool drawn = false;
    if ( root.tagName() == QLatin1String("vector") )
    {
        parse_vector({root, &main_composition->shapes, default_style, false});
        drawn = true;
    }
    else
    {
        if ( root.hasAttribute(QStringLiteral("drawable")) )
        {
            // The reference may find nothing, or a drawable of another kind. The inline attr
            // children below are tried in either case.
            Resource* res = get_resource(root.attribute(QStringLiteral("drawable")));
            if ( res && res->element.tagName() == QLatin1String("vector") )
            {
                parse_vector({res->element, &main_composition->shapes, default_style, false});
                drawn = true;
            }
        }

        for ( const QDomElement& child : svg::detail::ElementRange(root, QStringLiteral("attr")) )
        {
            if ( !child.attribute(QStringLiteral("name")).endsWith(QLatin1String("drawable")) )
                continue;
            for ( const QDomElement& vector : svg::detail::ElementRange(child, QStringLiteral("vector")) )
            {
                parse_vector({vector, &main_composition->shapes, default_style, false});
                drawn = true;
            }
        }
    }
    // Animator, selector and other resource files open as an empty drawing: say why.
    if ( !drawn )
        warning(QObject::tr("No vector drawable was found in the file (its root element is <%1>): nothing is drawn")
                    .arg(root.tagName()));

    main_composition->name.set(attr(root, QStringLiteral("android"), QStringLiteral("name")));
}

void AvdParser::Private::parse_shape(const ParseFuncArgs& args)
{
    // Other tags return before the count, since the total from on_parse_prepare covers only groups
    // and paths.
    auto it = shape_parsers().find(args.element.tagName());
    if ( it == shape_parsers().end() )
        return;

    processed++;
    if ( importer && processed % 10 == 0 )
        Q_EMIT importer->progress(processed);

    // Groups come back here through parse_children, so depth counts the handlers now running. An
    // element at the limit is dropped with everything below it.
    if ( depth >= max_depth )
    {
        warning(QObject::tr("Elements nested deeper than %1 levels are skipped").arg(max_depth));
        return;
    }
    depth++;
    (this->*it->second)(args);
    depth--;
}

// Maps viewport units to the drawing's size through the layer's scale: a width of 48 on a viewport
// 24 wide gives 2. Unless both viewport attributes are there, the scale stays 1.
void AvdParser::Private::parse_vector(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    model::Layer* layer = add_layer(args.shape_parent);
    set_name(layer, e);

    float sx = 1;
    float sy = 1;
    if ( e.hasAttribute(QStringLiteral("viewportWidth")) && e.hasAttribute(QStringLiteral("viewportHeight")) )
    {
        double vw = len_attr(e, QStringLiteral("viewportWidth"), 0);
        double vh = len_attr(e, QStringLiteral("viewportHeight"), 0);

        if ( !forced_size.isValid() )
        {
            // An animated-vector root carries no size: the drawing's own size is the one meant.
            bool root_sized = e != dom.documentElement();
            const QDomElement root = dom.documentElement();
            // A vector without a width takes the viewport's, which makes the scale 1. One with a
            // width sets the size only if it is not the document's root element and that root
            // gives no width; otherwise the size stays as it was. The height follows the same
            // rule.
            if ( !e.hasAttribute(QStringLiteral("width")) )
                size.setWidth(vw);
            else if ( root_sized && !root.hasAttribute(QStringLiteral("width")) )
                size.setWidth(len_attr(e, QStringLiteral("width"), vw));
            if ( !e.hasAttribute(QStringLiteral("height")) )
                size.setHeight(vh);
            else if ( root_sized && !root.hasAttribute(QStringLiteral("height")) )
                size.setHeight(len_attr(e, QStringLiteral("height"), vh));
        }

        // A viewport side of 0 would mean dividing by zero, so the scale is left at 1.
        if ( vw != 0 && vh != 0 )
        {
            sx = float(size.width() / vw);
            sy = float(size.height() / vh);
            // A forced size must not distort the picture: 100 by 50 on a viewport of 25 by 25
            // gives 4 and 2, and both axes use 2.
            if ( forced_size.isValid() )
                sx = sy = std::min(sx, sy);
        }
    }

    layer->transform->position.set(QPointF(0, 0));
    layer->transform->scale.set(QVector2D(sx, sy));
    // Android draws the whole picture at the drawing's own alpha.
    if ( e.hasAttribute(QStringLiteral("alpha")) )
        layer->opacity.set(std::clamp(float(percent(e.attribute(QStringLiteral("alpha")))), 0.f, 1.f));

    parse_children({e, &layer->shapes, args.parent_style, false});
}

// Without clip paths the element becomes a plain group. With them, each clip becomes a masked
// layer inside the one before: clips A and B give a layer for A that holds a layer for B, and the
// children go into the inner one, so only what lies within both shows.
void AvdParser::Private::parseshape_group(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;

    // Only the group's own clip paths clip it (and what follows them); each further one
    // clips inside the previous, as Android intersects them.
    std::vector<QDomElement> clips;
    for ( const QDomElement& child : svg::detail::ElementRange(e, QStringLiteral("clip-path")) )
        clips.push_back(child);

    model::Group* group = nullptr;
    model::ShapeListProperty* content = nullptr;
    if ( clips.empty() )
    {
        group = static_cast<model::Group*>(args.shape_parent->insert(std::make_unique<model::Group>(document)));
        content = &group->shapes;
    }
    else
    {
        content = args.shape_parent;
        for ( const QDomElement& clip : clips )
        {
            // Made through add_layer so that it gets the drawing's frame range, as every layer must
            // to be shown at all.
            model::Layer* inserted = add_layer(content);
            inserted->mask->mask.set(model::MaskSettings::Alpha);
            inserted->shapes.insert(parse_clip(clip));
            // The outermost layer stands for the group and gets its name below; the inner ones are
            // named after their clips.
            if ( !group )
                group = inserted;
            else
                set_name(inserted, clip);
            content = &inserted->shapes;
        }
    }

    set_name(group, e);
    // Set once, on the outermost layer, so that the clips and the children move together.
    parse_transform(group->transform.get(), args);
    parse_children({e, content, args.parent_style, true});
}

std::unique_ptr<model::Group> AvdParser::Private::parse_clip(const QDomElement& element)
{
    auto clip = std::make_unique<model::Group>(document);
    set_name(clip.get(), element);

    // The mask works by alpha, so the outline is filled at full opacity to keep what it covers
    // fully visible.
    auto fill = std::make_unique<model::Fill>(document);
    fill->color.set(QColor(255, 255, 255, 255));
    clip->shapes.insert(std::move(fill));

    math::bezier::MultiBezier bez = path_bezier(path_data(element));
    std::vector<model::Path*> paths;
    for ( const auto& sub : bez.beziers() )
    {
        auto path = std::make_unique<model::Path>(document);
        path->shape.set(sub);
        path->closed.set(sub.closed());
        // The clip owns the path; the plain pointer is kept only so that path_animation can add
        // keyframes to it.
        paths.push_back(static_cast<model::Path*>(clip->shapes.insert(std::move(path))));
    }
    path_animation(paths, get_animations(element), QStringLiteral("pathData"));
    return clip;
}

void AvdParser::Private::parseshape_path(const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    math::bezier::MultiBezier bez = path_bezier(path_data(e));

    ShapeCollection shapes;
    std::vector<model::Path*> paths;
    for ( const auto& sub : bez.beziers() )
    {
        model::Path* path = push<model::Path>(shapes);
        path->shape.set(sub);
        path->closed.set(sub.closed());
        paths.push_back(path);
    }
    // This hands over ownership of the shapes without moving the objects, so the pointers in paths
    // can still be used for the animation.
    add_shapes(args, std::move(shapes));
    path_animation(paths, get_animations(e), QStringLiteral("pathData"));
}

void AvdParser::Private::add_shapes(const ParseFuncArgs& args, ShapeCollection&& shapes)
{
    Style style = parse_style(args.element, args.parent_style);
    auto group = std::make_unique<model::Group>(document);
    set_name(group.get(), args.element);
    add_style_shapes(args, &group->shapes, style);
    for ( auto& shape : shapes )
        group->shapes.insert(std::move(shape));
    args.shape_parent->insert(std::move(group));
}

// Outlines, clips, "pathData" keyframes, motion paths and path interpolators all come through
// here, so the same text gives the same curve in each.
math::bezier::MultiBezier AvdParser::Private::path_bezier(const QString& data)
{
    return svg::detail::PathDParser(data, svg::detail::PathDParser::ArcFlags::Numbers).parse();
}

void AvdParser::Private::set_name(model::DocumentNode* node, const QDomElement& element)
{
    QString name = element.attribute(QStringLiteral("name"));
    node->name.set(name.isEmpty() ? node->type_name_human() : name);
}

double AvdParser::Private::percent(const QString& given) const
{
    const QString text = resolve_value(given);
    // Both "50%" and "0.5" give 0.5. The sign is expected at the end, and text that is no number
    // gives 0.
    if ( text.contains(QLatin1Char('%')) )
        return text.left(text.size() - 1).toDouble() / 100;
    return text.toDouble();
}

// The value a property has when nothing animates it. The defaults matter: a missing "scaleX" must
// read as 1, since 0 would shrink the group to nothing.
double AvdParser::Private::static_number(const QDomElement& element, const QString& name) const
{
    // Lengths take units; factors and fractions may be percentages.
    static const std::map<QString, std::pair<double, bool>> defaults = {
        {QStringLiteral("pivotX"), {0, true}},          {QStringLiteral("pivotY"), {0, true}},
        {QStringLiteral("translateX"), {0, true}},      {QStringLiteral("translateY"), {0, true}},
        {QStringLiteral("strokeWidth"), {1, true}},     {QStringLiteral("scaleX"), {1, false}},
        {QStringLiteral("scaleY"), {1, false}},         {QStringLiteral("fillAlpha"), {1, false}},
        {QStringLiteral("strokeAlpha"), {1, false}},    {QStringLiteral("trimPathStart"), {0, false}},
        {QStringLiteral("trimPathEnd"), {1, false}},    {QStringLiteral("trimPathOffset"), {0, false}},
        {QStringLiteral("rotation"), {0, false}},
    };
    // A name outside the table falls back to 0 and is read as a plain number or a percentage.
    auto it = defaults.find(name);
    double fallback = it == defaults.end() ? 0 : it->second.first;
    if ( !element.hasAttribute(name) )
        return fallback;
    if ( it != defaults.end() && it->second.second )
        return len_attr(element, name, fallback);
    return percent(element.attribute(name));
}

void AvdParser::Private::parse_transform(model::Transform* transform, const ParseFuncArgs& args)
{
    const QDomElement& e = args.element;
    const auto number = [this, &e](const char* name) { return static_number(e, QString::fromLatin1(name)); };

    QPointF pivot(number("pivotX"), number("pivotY"));
    transform->anchor_point.set(pivot);
    // The position is where the anchor point lands, so the pivot is added back: pivot (12, 12)
    // with a translation of (5, 0) gives (17, 12), a shift of 5. With the translation alone,
    // setting a pivot would move the drawing.
    transform->position.set(pivot + QPointF(number("translateX"), number("translateY")));
    transform->scale.set(QVector2D(float(number("scaleX")), float(number("scaleY"))));
    transform->rotation.set(float(number("rotation")));

    const AnimatedProperties& anim = get_animations(e);
    // The position depends on pivot and translation, so all four are read together at each time.
    // The indices into values follow the order of the names here, and prepare_joined fills in a
    // property that has no keyframes.
    for ( const auto& kf : anim.joined({QStringLiteral("pivotX"), QStringLiteral("pivotY"), QStringLiteral("translateX"),
                                        QStringLiteral("translateY")}) )
    {
        QPointF kf_pivot(kf.values[0].number(), kf.values[1].number());
        if ( auto key = transform->anchor_point.set_keyframe(kf.time, kf_pivot) )
            key->set_transition(kf.transition);
        QPointF pos = kf_pivot + QPointF(kf.values[2].number(), kf.values[3].number());
        if ( auto key = transform->position.set_keyframe(kf.time, pos) )
            key->set_transition(kf.transition);
    }

    for ( const auto& kf : anim.joined({QStringLiteral("scaleX"), QStringLiteral("scaleY")}) )
        if ( auto key = transform->scale.set_keyframe(kf.time, QVector2D(float(kf.values[0].number()), float(kf.values[1].number()))) )
            key->set_transition(kf.transition);

    for ( const auto& kf : anim.single(QStringLiteral("rotation")) )
        if ( auto key = transform->rotation.set_keyframe(kf.time, float(kf.value.number())) )
            key->set_transition(kf.transition);
}

// Binds the entry of the element's name to this element and returns it. Each call binds it anew,
// so the result has to be used before another element of the same name asks for it.
AvdParser::Private::AnimatedProperties& AvdParser::Private::get_animations(const QDomElement& element)
{
    const QString name = element.attribute(QStringLiteral("name"));
    AnimatedProperties* shared = &animations[name];
    // Every element of a name takes all its keyframes: a few targets would otherwise give
    // thousands of keyframes to each of thousands of elements that share the name.
    if ( !name.isEmpty() && shared->resolved && shared->element != element )
    {
        // The first element of a name costs nothing, nor does asking again for the element bound
        // last. Any other is charged for the whole entry: with 1000 left and 400 keyframes, two
        // more elements fit, and the next finds 200 left and gets none.
        long long count = 0;
        for ( const auto& property : shared->properties )
            count += qsizetype(property.second.keyframes.size());
        if ( count > shared_keyframes_left )
        {
            if ( shared_keyframes_left >= 0 )
                warning(QObject::tr("Too many keyframes for the elements sharing a name, the rest are not animated"));
            // Any count is greater than -1, even 0, so further elements that share a name all end
            // up here, and the warning is given only once.
            shared_keyframes_left = -1;
            // The entry of the empty name is never animated.
            shared = &animations[QString()];
        }
        else
        {
            shared_keyframes_left -= count;
        }
    }
    AnimatedProperties& props = *shared;
    props.element = element;
    props.static_value = [this, element](const QString& name) { return static_number(element, name); };
    if ( !props.resolved )
    {
        // Resolving replaces the markers for good, so one pass per entry is enough.
        props.resolved = true;
        resolve_current_values(props, element);
    }
    return props;
}

bool AvdParser::Private::AnimatedProperties::prepare_joined(std::vector<io::detail::JoinedProperty>& props) const
{
    // An entry that still holds a name is replaced by the constant static number of the bound
    // element, or by 0 when none is bound.
    for ( auto& prop : props )
        if ( auto name = std::get_if<const QString*>(&prop) )
            prop = io::detail::ValueVariant(std::vector<double>{static_value ? static_value(**name) : 0});
    return true;
}

AvdParser::AvdParser(QIODevice* device, std::optional<QDir> resource_dir, model::Document* document,
                     const app::log::MessageCallback& on_warning, ImportExport* io, QSize forced_size,
                     double default_time)
    : d(std::make_unique<Private>(document, on_warning, io, forced_size, default_time, std::move(resource_dir)))
{
    // The input is loaded here and the drawing is built in parse_to_document, so the two steps
    // have to run in that order.
    d->load(device);
}

// Defined here, where Private is a complete type, as std::unique_ptr needs that to destroy it.
AvdParser::~AvdParser() = default;

void AvdParser::parse_to_document()
{
    d->parse();
}

} // namespace orvanth::io::avd
