#include "io/lottie/lottie_exporter.hpp"

#include <QDir>
#include <QFileInfo>

#include <set>

#include "app/app_info.hpp"
#include "io/base.hpp"
#include "io/lottie/cbor_tree_builder.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/styler.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::io::lottie::detail {

namespace {

QString uuid_text(const QUuid& uuid)
{
    return uuid.toString();
}

} // namespace

LottieExporterState::LottieExporterState(io::ImportExport* format, model::Composition* composition, bool strip,
                                         bool strip_raster, const QVariantMap& settings)
    : format(format), composition(composition), document(composition->document()), strip(strip),
      strip_raster(strip_raster), auto_embed(settings.value(QStringLiteral("auto_embed")).toBool()),
      old_kf(settings.value(QStringLiteral("old_kf")).toBool())
{}

LottieExporterState::LayerType LottieExporterState::layer_type(model::ShapeElement* element)
{
    const ShapeClass& kind = shape_class(element);
    if ( kind.layer )
        return Layer;
    if ( kind.image )
        return Image;
    if ( kind.precomp_layer )
        return PreComp;
    if ( kind.group && holds_layers(static_cast<model::Group*>(element)) )
        return Holder;
    return Shape;
}

bool LottieExporterState::holds_layers(model::Group* group)
{
    auto known = holders.find(group);
    if ( known != holders.end() )
        return known->second;

    // Only what is drawn counts: a hidden image in a group changes nothing there.
    // Iterative: deep nesting must not exhaust the stack.
    bool found = false;
    std::vector<model::ShapeElement*> stack{group};
    while ( !stack.empty() && !found )
    {
        model::ShapeElement* item = stack.back();
        stack.pop_back();
        if ( !item->visible.get() )
            continue;
        const ShapeClass& kind = shape_class(item);
        if ( kind.image )
            found = !strip_raster && static_cast<model::Image*>(item)->image.get() != nullptr;
        else if ( kind.precomp_layer )
            found = static_cast<model::PreCompLayer*>(item)->composition.get() != nullptr;
        // A masked layer as a group would lose its mask: as a layer it keeps it as a matte.
        else if ( kind.layer && item != group && static_cast<model::Layer*>(item)->render.get() &&
                  static_cast<model::Layer*>(item)->mask->has_mask() )
            found = true;
        else if ( kind.group && !(kind.layer && !static_cast<model::Layer*>(item)->render.get()) )
            for ( const auto& child : static_cast<model::Group*>(item)->shapes )
                stack.push_back(child.get());
    }
    holders.emplace(group, found);
    return found;
}

QCborMap LottieExporterState::convert_main(model::Composition* main)
{
    CborTreeBuilder builder;
    write_main(main, builder);
    return builder.take().toMap();
}

void LottieExporterState::write_main(model::Composition* main, JsonSink& sink)
{
    layer_indices.clear();
    next_index = 0;
    deferred.clear();
    made_assets = {};

    QCborMap json;
    json[QLatin1String("v")] = QStringLiteral("5.7.1");
    convert_animation_container(main->animation.get(), json);
    convert_object_from_meta(main, main->metaObject(), json);
    json[QLatin1String("assets")] = QCborArray();
    QCborArray assets = convert_assets(main);
    convert_composition(main, json);
    for ( const QCborValue& asset : made_assets )
        assets.push_back(asset);
    made_assets = {};
    json[QLatin1String("assets")] = assets;
    if ( !strip )
        convert_meta(json);

    sink.set_deferred([this](qint64 index, JsonSink& target) { write_deferred(index, target); });
    sink.value(json);
    sink.set_deferred({});
}

QCborValue LottieExporterState::defer_shapes(const model::ObjectListProperty<model::ShapeElement>* shapes,
                                             model::ShapeElement* shape)
{
    deferred.push_back({shapes, shape});
    return JsonSink::placeholder(qint64(deferred.size()) - 1);
}

QCborValue LottieExporterState::defer_run(const model::ObjectListProperty<model::ShapeElement>* shapes, int begin,
                                          int end, bool copies)
{
    deferred.push_back({shapes, nullptr, begin, end, copies});
    return JsonSink::placeholder(qint64(deferred.size()) - 1);
}

void LottieExporterState::write_deferred(qint64 index, JsonSink& sink)
{
    const DeferredShapes& entry = deferred[std::size_t(index)];
    if ( entry.end != -1 )
    {
        write_run(*entry.shapes, entry.begin, entry.end, entry.copies, sink);
        return;
    }
    if ( entry.shapes )
    {
        write_shapes(*entry.shapes, false, sink);
        return;
    }
    sink.begin_array();
    write_shape(entry.shape, false, sink);
    sink.end_array();
}

void LottieExporterState::convert_animation_container(model::AnimationContainer* animation, QCborMap& output)
{
    output[QLatin1String("ip")] = double(animation->first_frame.get());
    output[QLatin1String("op")] = double(animation->last_frame.get());
}

QCborArray LottieExporterState::convert_assets(model::Composition* main)
{
    QCborArray assets;
    model::Assets* store = document->assets();

    if ( !strip_raster )
    {
        for ( const auto& bitmap : store->images->values )
        {
            if ( auto_embed && !bitmap->embedded() )
            {
                // Embed a scratch copy so neither the document nor its history changes.
                auto copy = bitmap->clone_covariant();
                copy->data.set(bitmap->image_data());
                assets.push_back(convert_bitmat(copy.get()));
            }
            else
            {
                assets.push_back(convert_bitmat(bitmap.get()));
            }
        }
    }

    for ( const auto& comp : store->compositions->values )
        if ( comp.get() != main )
            assets.push_back(convert_precomp(comp.get()));

    return assets;
}

QCborMap LottieExporterState::convert_bitmat(model::Bitmap* bitmap)
{
    QCborMap asset;
    convert_object_from_meta(bitmap, bitmap->metaObject(), asset);
    asset[QLatin1String("id")] = uuid_text(bitmap->uuid.get());
    const bool embedded = bitmap->embedded();
    asset[QLatin1String("e")] = embedded ? 1 : 0;
    if ( embedded )
    {
        asset[QLatin1String("u")] = QString();
        asset[QLatin1String("p")] = bitmap->to_url().toString();
    }
    else
    {
        // Players join "u" and "p" as they are, so a folder ends with a separator.
        // Paths are written relative to the output file when known, to keep local
        // folder names out of the exported file.
        QFileInfo info = bitmap->file_info();
        QString folder = info.absolutePath();
        if ( !output_folder.isEmpty() )
            folder = QDir(output_folder).relativeFilePath(folder);
        if ( folder == QLatin1String(".") )
            folder.clear();
        if ( !folder.isEmpty() && !folder.endsWith('/') )
            folder += '/';
        asset[QLatin1String("u")] = folder;
        asset[QLatin1String("p")] = info.fileName();
    }
    return asset;
}

QCborMap LottieExporterState::convert_precomp(model::Composition* comp)
{
    QCborMap asset;
    convert_object_from_meta(comp, comp->metaObject(), asset);
    asset[QLatin1String("id")] = uuid_text(comp->uuid.get());
    convert_composition(comp, asset);
    return asset;
}

void LottieExporterState::convert_composition(model::Composition* comp, QCborMap& output)
{
    model::Composition* outer = current_composition;
    current_composition = comp;
    std::set<model::Layer*> outer_parents = std::move(named_parents);
    named_parents.clear();
    for ( const auto& element : comp->shapes )
    {
        auto layer = qobject_cast<model::Layer*>(element.get());
        model::Layer* up = layer ? layer->parent.get() : nullptr;
        while ( up && named_parents.insert(up).second )
            up = up->parent.get();
    }

    std::vector<QCborMap> made;
    for ( const auto& element : comp->shapes )
        convert_layer(layer_type(element.get()), element.get(), made, nullptr, {}, 0);
    // Lottie lists the topmost layer first: appended in reverse, as inserting each at the
    // front would copy the array for every layer.
    QCborArray layers;
    for ( auto it = made.rbegin(); it != made.rend(); ++it )
        layers.push_back(*it);
    output[QLatin1String("layers")] = layers;

    current_composition = outer;
    named_parents = std::move(outer_parents);
}

void LottieExporterState::convert_meta(QCborMap& output)
{
    QCborMap meta;
    meta[QLatin1String("g")] = AppInfo::instance().name() + ' ' + AppInfo::instance().version();
    const auto& info = document->info();
    if ( !info.description.isEmpty() )
        meta[QLatin1String("d")] = info.description;
    if ( !info.author.isEmpty() )
        meta[QLatin1String("a")] = info.author;
    if ( !info.keywords.isEmpty() )
    {
        QCborArray keywords;
        for ( const QString& keyword : info.keywords )
            keywords.push_back(keyword);
        meta[QLatin1String("k")] = keywords;
    }
    output[QLatin1String("meta")] = meta;
}

QCborMap LottieExporterState::convert_layer(LayerType type, model::ShapeElement* element, std::vector<QCborMap>& output,
                                            model::Group* parent, const QCborMap& matte, int matte_mode)
{
    auto as_layer = type == Layer ? static_cast<model::Layer*>(element) : nullptr;
    if ( !element->visible.get() || (as_layer && !as_layer->render.get()) )
    {
        // A hidden layer is left out, unless layers hang from it: then it is written as a null,
        // which carries its transform to them and draws nothing.
        if ( !as_layer || !named_parents.count(as_layer) )
            return {};
        QCborMap null = null_layer(as_layer, parent);
        output.push_back(null);
        return null;
    }

    // A null's opacity does not reach its children in Lottie: a layer that fades is shown
    // through a layer that can carry it.
    auto as_null = type == Layer || type == Holder ? static_cast<model::Group*>(element) : nullptr;
    const bool fades = as_null && (as_null->opacity.animated() || as_null->opacity.get() < 1);
    QCborMap layer = matte.isEmpty() && !fades ? convert_single_layer(type, element, output, parent)
                                               : convert_whole_layer(type, element, parent, !matte.isEmpty());
    // Image and precomposition layers without a target have no valid Lottie form.
    if ( layer.isEmpty() )
        return {};
    return place_layer(layer, output, matte, matte_mode);
}

QCborMap LottieExporterState::place_layer(QCborMap layer, std::vector<QCborMap>& output, const QCborMap& matte,
                                          int matte_mode)
{
    if ( !matte.isEmpty() )
    {
        layer[QLatin1String("tt")] = matte_mode;
        // The matte comes just above the layer it masks.
        output.push_back(layer);
        output.push_back(matte);
    }
    else
    {
        output.push_back(layer);
    }
    return layer;
}

QCborMap LottieExporterState::null_layer(model::Group* node, model::Group* parent)
{
    QCborMap json;
    json[QLatin1String("ddd")] = 0;
    json[QLatin1String("ty")] = 3;
    json[QLatin1String("ind")] = layer_index(node);
    json[QLatin1String("st")] = 0;
    convert_range(node, json);
    convert_object_properties(node, fields[QStringLiteral("DocumentNode")], json);
    convert_object_properties(node, fields[QStringLiteral("__Layer__")], json);

    QCborMap transform;
    convert_transform(node->transform.get(), &node->opacity, transform);
    json[QLatin1String("ks")] = transform;

    // A layer in the top level hangs from its own parent; a group from none.
    model::Group* up = parent;
    if ( auto layer = qobject_cast<model::Layer*>(node); !up && layer )
        up = layer->parent.get();
    const int parent_index = layer_index(up);
    if ( parent_index != -1 )
        json[QLatin1String("parent")] = parent_index;
    return json;
}

QCborMap LottieExporterState::matte_copy(const QCborMap& matte)
{
    QCborMap copy = matte;
    copy[QLatin1String("ind")] = next_index++;
    copy.remove(QLatin1String("mn"));
    return copy;
}

QCborMap LottieExporterState::convert_single_layer(LayerType type, model::ShapeElement* element,
                                                   std::vector<QCborMap>& output, model::Group* parent)
{
    switch ( type )
    {
        case PreComp:
            return convert_precomp_layer(element, parent);
        case Image:
            return convert_image_layer(element, parent);
        case Shape:
            return wrap_layer_shape(element, parent);
        case Holder:
        {
            // A null carrying the group's transform, with its content in layers hanging from it.
            auto group = static_cast<model::Group*>(element);
            QCborMap json = null_layer(group, parent);
            enclosing.push_back(group);
            convert_content(group, 0, true, output, {}, 0);
            enclosing.pop_back();
            return json;
        }
        case Layer:
            break;
    }

    auto layer = static_cast<model::Layer*>(element);
    QCborMap json = null_layer(layer, parent);
    if ( layer->shapes.empty() )
        return json;

    // Layers, images and precomposition layers among the content are layers of their own, also
    // in a mask: as shapes they would be left out.
    bool all_plain = true;
    for ( const auto& child : layer->shapes )
        all_plain = all_plain && layer_type(child.get()) == Shape;

    const bool has_mask = layer->mask->has_mask();
    if ( all_plain && !has_mask )
    {
        json[QLatin1String("ty")] = 4;
        json[QLatin1String("shapes")] = defer_shapes(&layer->shapes);
        return json;
    }

    enclosing.push_back(layer);
    QCborMap matte;
    int start = 0;
    if ( has_mask )
    {
        start = 1;
        model::ShapeElement* mask = layer->shapes[0];
        if ( mask->visible.get() )
        {
            matte = convert_whole_layer(layer_type(mask), mask, layer, true);
            if ( !matte.isEmpty() )
                matte[QLatin1String("td")] = 1;
        }
    }

    // Lottie's track mattes: 1 alpha, 2 inverted alpha, 3 luma, 4 inverted luma.
    const int matte_mode = (layer->mask->mask.get() == model::MaskSettings::Luma ? 3 : 1) +
                           (layer->mask->inverted.get() ? 1 : 0);
    // Runs of shapes stay together in one shape layer, so that their stylers paint their paths.
    convert_content(layer, start, true, output, matte, matte_mode);
    enclosing.pop_back();

    return json;
}

namespace {

/// Whether a styler among items @p begin to @p end of @p shapes paints.
bool styles(const model::ObjectListProperty<model::ShapeElement>& shapes, int begin, int end)
{
    for ( int i = begin; i < end; i++ )
        if ( shapes[i]->visible.get() && qobject_cast<model::Styler*>(shapes[i]) )
            return true;
    return false;
}

} // namespace

void LottieExporterState::convert_content(model::Group* holder, int start, bool runs, std::vector<QCborMap>& output,
                                          const QCborMap& matte, int matte_mode)
{
    const model::ObjectListProperty<model::ShapeElement>& shapes = holder->shapes;
    bool first_matte = true;
    for ( int i = start; i < shapes.size(); )
    {
        model::ShapeElement* child = shapes[i];
        const LayerType type = layer_type(child);
        // Every matted layer needs its own copy of the matte just above it; copies
        // after the first get their own number and no identifier.
        QCborMap child_matte = matte;
        if ( !matte.isEmpty() && !first_matte )
            child_matte = matte_copy(matte);

        int end = i + 1;
        if ( runs && type == Shape )
            while ( end < shapes.size() && layer_type(shapes[end]) == Shape )
                end++;
        // A styler collects the outlines of every item above it up to the end of the list,
        // through modifiers too, but as shapes of one layer it paints only those of that
        // layer: the outlines of the items above the run are copied into it.
        const bool copies = runs && end < shapes.size() && styles(shapes, i, end);
        QCborMap written = end - i == 1 && !copies
                               ? convert_layer(type, child, output, holder, child_matte, matte_mode)
                               : place_layer(wrap_run(holder, i, end, copies), output, child_matte, matte_mode);
        if ( !written.isEmpty() )
            first_matte = false;
        i = end;
    }
}

namespace {

/// A fixed opacity of 100%.
QCborMap transform_opacity_whole()
{
    QCborMap opacity;
    opacity[QLatin1String("a")] = 0;
    opacity[QLatin1String("k")] = 100;
    return opacity;
}

} // namespace

QCborMap LottieExporterState::convert_whole_layer(LayerType type, model::ShapeElement* element, model::Group* parent,
                                                  bool matte)
{
    std::vector<QCborMap> content;
    QCborMap top = convert_single_layer(type, element, content, parent);
    if ( top.isEmpty() )
        return top;
    if ( content.empty() )
    {
        // An empty layer is a null, which cannot be a matte or be matted: it shows no shapes.
        // Elsewhere it stays a null: its opacity reaches nothing, in Lottie as here.
        if ( matte && top[QLatin1String("ty")].toInteger() == 3 )
        {
            top[QLatin1String("ty")] = 4;
            top[QLatin1String("shapes")] = QCborArray();
        }
        return top;
    }

    // A track matte and the layer it mattes are single layers: players draw nothing or stop
    // at a matte on a null layer, which does not carry its children. The layers go into a
    // precomposition shown by one layer in the place of the null. The layers it is nested in
    // are copied into it as nulls, so it is drawn in the space of the composition itself,
    // where nothing at negative coordinates would be seen and inverted mattes cover the picture.
    std::vector<model::Group*> chain = enclosing;
    // Above the outermost, the layers it hangs from; a layer in the top level hangs from its own.
    // A group hangs from none.
    model::ShapeElement* outermost = chain.empty() ? element : chain.front();
    model::Layer* named = nullptr;
    if ( shape_class(outermost).layer )
        named = static_cast<model::Layer*>(outermost)->parent.get();
    std::set<model::Group*> met(chain.begin(), chain.end());
    if ( type == Layer )
        met.insert(static_cast<model::Layer*>(element));
    for ( model::Layer* up = named; up && !met.count(up); up = up->parent.get() )
    {
        chain.insert(chain.begin(), up);
        met.insert(up);
    }
    // Each copy, outermost first, hangs from the one before it.
    QMap<int, int> copies;
    int above = -1;
    for ( model::Group* layer : chain )
    {
        QCborMap copy;
        copy[QLatin1String("ddd")] = 0;
        copy[QLatin1String("ty")] = 3;
        copy[QLatin1String("ind")] = next_index++;
        copy[QLatin1String("st")] = 0;
        convert_range(layer, copy);
        QCborMap transform;
        convert_transform(layer->transform.get(), &layer->opacity, transform);
        copy[QLatin1String("ks")] = transform;
        if ( above != -1 )
            copy[QLatin1String("parent")] = above;
        above = int(copy[QLatin1String("ind")].toInteger());
        copies[layer_index(layer)] = above;
        content.push_back(copy);
    }

    QCborMap shown;
    shown[QLatin1String("ddd")] = 0;
    shown[QLatin1String("ty")] = 0;
    if ( top.contains(QLatin1String("nm")) )
        shown[QLatin1String("nm")] = top[QLatin1String("nm")];
    shown[QLatin1String("ind")] = next_index++;
    shown[QLatin1String("st")] = 0;
    shown[QLatin1String("ip")] = top[QLatin1String("ip")];
    shown[QLatin1String("op")] = top[QLatin1String("op")];
    model::Transform identity(document);
    QCborMap transform;
    convert_transform(&identity, nullptr, transform);
    if ( type == Layer || type == Holder )
    {
        // The layer showing the content carries its opacity, which the null would lose.
        QCborMap own = top[QLatin1String("ks")].toMap();
        transform[QLatin1String("o")] = own[QLatin1String("o")];
        own[QLatin1String("o")] = transform_opacity_whole();
        top[QLatin1String("ks")] = own;
    }
    shown[QLatin1String("ks")] = transform;
    // A composition's content may reach past the size the model gives it (a precomposition is
    // shown at the size of the layer showing it): the size of the largest picture clips nothing.
    shown[QLatin1String("w")] = model::Composition::max_render_side;
    shown[QLatin1String("h")] = model::Composition::max_render_side;

    if ( top.contains(QLatin1String("parent")) )
    {
        const int index = int(top[QLatin1String("parent")].toInteger());
        if ( copies.contains(index) )
            top[QLatin1String("parent")] = copies[index];
        else
            top.remove(QLatin1String("parent"));
    }
    content.push_back(top);
    QCborArray layers;
    for ( auto it = content.rbegin(); it != content.rend(); ++it )
        layers.push_back(*it);

    const QString id = uuid_text(element->uuid.get());
    QCborMap asset;
    asset[QLatin1String("id")] = id;
    asset[QLatin1String("layers")] = layers;
    made_assets.push_back(asset);
    shown[QLatin1String("refId")] = id;
    return shown;
}

QCborMap LottieExporterState::wrap_layer_shape(model::ShapeElement* element, model::Group* parent)
{
    QCborMap json;
    json[QLatin1String("ddd")] = 0;
    json[QLatin1String("ty")] = 4;
    convert_fake_layer_parent(parent, json);
    json[QLatin1String("ind")] = layer_index(element);
    json[QLatin1String("st")] = 0;

    if ( auto group = qobject_cast<model::Group*>(element) )
    {
        QCborMap transform;
        convert_transform(group->transform.get(), &group->opacity, transform);
        json[QLatin1String("ks")] = transform;
        json[QLatin1String("ao")] = group->auto_orient.get() ? 1 : 0;
        json[QLatin1String("shapes")] = defer_shapes(&group->shapes);
    }
    else
    {
        model::Transform transform(document);
        QCborMap ks;
        convert_transform(&transform, nullptr, ks);
        json[QLatin1String("ks")] = ks;
        json[QLatin1String("shapes")] = defer_shapes(nullptr, element);
    }
    return json;
}

QCborMap LottieExporterState::wrap_run(model::Group* holder, int begin, int end, bool copies)
{
    QCborMap json;
    json[QLatin1String("ddd")] = 0;
    json[QLatin1String("ty")] = 4;
    convert_fake_layer_parent(holder, json);
    json[QLatin1String("ind")] = next_index++;
    json[QLatin1String("st")] = 0;
    model::Transform transform(document);
    QCborMap ks;
    convert_transform(&transform, nullptr, ks);
    json[QLatin1String("ks")] = ks;
    json[QLatin1String("shapes")] = defer_run(&holder->shapes, begin, end, copies);
    return json;
}

QCborMap LottieExporterState::convert_image_layer(model::ShapeElement* element, model::Group* parent)
{
    auto image = static_cast<model::Image*>(element);
    // Without the picture a layer has no type Lottie accepts: leave it out.
    model::Bitmap* bitmap = image->image.get();
    if ( strip_raster || !bitmap )
        return {};

    QCborMap json;
    convert_fake_layer(image, parent, json);
    json[QLatin1String("ty")] = 2;
    json[QLatin1String("ind")] = layer_index(image);
    json[QLatin1String("st")] = 0;

    QCborMap transform;
    convert_object_from_meta(image->transform.get(), image->transform->metaObject(), transform);
    transform[QLatin1String("o")] = fake_animated(100);
    json[QLatin1String("ks")] = transform;
    json[QLatin1String("refId")] = uuid_text(bitmap->uuid.get());
    return json;
}

void LottieExporterState::to_holder_time(QCborMap& transform, QLatin1String key, const model::StretchableTime& timing)
{
    // The model reads a precomposition layer's opacity in the time of what it shows, where
    // players key it in the time of the composition holding the layer.
    if ( timing.start_time.get() == 0 && timing.stretch.get() == 1 )
        return;
    QCborMap animated = transform[key].toMap();
    if ( animated[QLatin1String("a")].toInteger() != 1 )
        return;
    QCborArray keys = animated[QLatin1String("k")].toArray();
    for ( qsizetype i = 0; i < keys.size(); i++ )
    {
        QCborMap keyframe = keys[i].toMap();
        keyframe[QLatin1String("t")] = double(timing.time_from_local(float(keyframe[QLatin1String("t")].toDouble())));
        keys[i] = keyframe;
    }
    animated[QLatin1String("k")] = keys;
    transform[key] = animated;
}

QCborMap LottieExporterState::convert_precomp_layer(model::ShapeElement* element, model::Group* parent)
{
    auto layer = static_cast<model::PreCompLayer*>(element);
    // "refId" is required: a layer showing no composition is left out.
    model::Composition* comp = layer->composition.get();
    if ( !comp )
        return {};

    QCborMap json;
    json[QLatin1String("ty")] = 0;
    convert_fake_layer(layer, parent, json);
    json[QLatin1String("ind")] = layer_index(layer);
    json[QLatin1String("st")] = double(layer->timing->start_time.get());
    json[QLatin1String("sr")] = double(layer->timing->stretch.get());

    QCborMap transform;
    convert_transform(layer->transform.get(), &layer->opacity, transform);
    const float fps = composition->fps.get();
    if ( layer->remaps_time.get() && fps > 0 )
        json[QLatin1String("tm")] = convert_animated(&layer->time_remap, FloatMult(1 / fps));
    else
        to_holder_time(transform, QLatin1String("o"), *layer->timing.get());
    json[QLatin1String("ks")] = transform;
    json[QLatin1String("refId")] = uuid_text(comp->uuid.get());
    json[QLatin1String("w")] = layer->size.get().width();
    json[QLatin1String("h")] = layer->size.get().height();
    return json;
}

void LottieExporterState::convert_fake_layer(model::DocumentNode* node, model::Group* parent, QCborMap& output)
{
    output[QLatin1String("ddd")] = 0;
    if ( !strip )
    {
        output[QLatin1String("nm")] = node->name.get();
        output[QLatin1String("mn")] = uuid_text(node->uuid.get());
    }
    convert_fake_layer_parent(parent, output);
    output[QLatin1String("ind")] = layer_index(node);
}

void LottieExporterState::convert_fake_layer_parent(model::Group* parent, QCborMap& output)
{
    convert_range(parent, output);
    if ( parent )
        output[QLatin1String("parent")] = layer_index(parent);
}

void LottieExporterState::convert_range(model::Group* node, QCborMap& output)
{
    // A group is shown while the layer holding it is.
    for ( model::DocumentNode* up = node; up; up = up->docnode_parent() )
    {
        if ( auto layer = qobject_cast<model::Layer*>(up) )
        {
            convert_animation_container(layer->animation.get(), output);
            return;
        }
        if ( !qobject_cast<model::Group*>(up) )
            break;
    }
    // Top-level elements of a precomposition keep to that composition's own range,
    // so content past the main composition's end is not cut off.
    model::Composition* comp = current_composition ? current_composition : composition;
    convert_animation_container(comp->animation.get(), output);
}

int LottieExporterState::layer_index(model::DocumentNode* node)
{
    if ( !node )
        return -1;

    const QUuid uuid = node->uuid.get();
    auto it = layer_indices.find(uuid);
    if ( it != layer_indices.end() )
        return *it;

    const int index = next_index++;
    layer_indices.insert(uuid, index);
    return index;
}

} // namespace orvanth::io::lottie::detail
