/*
 * Turns a parsed Project into model assets, compositions and layers. load_project fixes the order:
 * compositions are registered and their layer links gathered, the links are searched for cycles,
 * assets are loaded, and layers come last, since they look up images, colours, compositions and
 * sizes by item id in maps filled earlier. Within a composition each layer gets its transform,
 * then content chosen by its source or type, then its masks; CompData links parents once the
 * layers exist. The loader keeps plain pointers to the document and the project, so both must
 * outlive its work.
 */
#include "io/aep/aep_loader.hpp"

#include <array>
#include <cmath>

#include "io/aep/ae_transform.hpp"
#include "io/aep/ae_values.hpp"
#include "io/aep/numbers.hpp"
#include "io/aep/shape_converters.hpp"
#include "io/mask_expansion.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/named_color.hpp"
#include "model/assets/named_color_list.hpp"
#include "model/document.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/image.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/mask_settings.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/stretchable_time.hpp"
#include "model/transform.hpp"

namespace orvanth::io::aep {

namespace {

// Indexed directly by label number, 0 to 16: label 3 gives (171, 203, 200). Entry 0 is applied
// like the others, so label 0 sets black instead of keeping the default.
constexpr std::array<std::array<int, 3>, 17> label_colors{{
    {0, 0, 0},       {180, 57, 59},   {226, 215, 89},  {171, 203, 200}, {229, 188, 202}, {169, 170, 201},
    {229, 193, 159}, {180, 199, 180}, {104, 127, 221}, {78, 163, 80},   {141, 50, 153},  {231, 146, 40},
    {126, 68, 44},   {243, 113, 213}, {67, 162, 164},  {167, 150, 122}, {32, 63, 31},
}};

// Consulted only for layers with no source item; a number other than these two leaves the layer
// without content of its own.
enum LayerType
{
    TextLayer = 3,
    ShapeLayer = 4,
};

// The modes load_masks tells apart. A mask with any other number is still converted, shown as Add,
// and mentioned in a message.
enum MaskMode
{
    MaskNone = 0,
    MaskAdd = 1,
    MaskSubtract = 2,
};

/// Labels past the table (the field holds a byte) keep the node's default colour.
void set_label(model::VisualNode* node, int label)
{
    if ( label < 0 || label >= int(label_colors.size()) )
        return;
    const auto& rgb = label_colors[label];
    node->group_color.set(QColor(rgb[0], rgb[1], rgb[2], 255));
}

/// Frame numbers are floats in the model; non-finite values are left out.
void set_range(model::AnimationContainer* animation, double first, double last)
{
    // Each end is checked by itself: a NaN first frame keeps the model's value while a finite last
    // frame is still set.
    if ( std::isfinite(first) )
        animation->first_frame.set(float(first));
    if ( std::isfinite(last) )
        animation->last_frame.set(float(last));
}

} // namespace

AepLoader::AepLoader(model::Document* document, const Project* project, QDir asset_path, ImportExport* io)
    : document(document), project(project), asset_path(std::move(asset_path)), io(io)
{}

AepLoader::~AepLoader() = default;

void AepLoader::warning(const QString& text) const
{
    // Without an importer the message is dropped.
    if ( io )
        io->warning(text);
}

void AepLoader::info(const QString& text) const
{
    if ( io )
        io->information(text);
}

void AepLoader::load_project()
{
    for ( const Composition* composition : project->compositions )
    {
        // Compositions are created here, ahead of the assets, so that they are added in the
        // project's own order and not in that of the assets map.
        if ( composition->id != 0 )
            get_comp(composition->id);
        // The entry is made even when the composition has no links, so the cycle search visits it
        // and gives it a component.
        auto& edges = precomp_edges[composition->id];
        for ( const auto& layer : composition->layers )
        {
            // load_layer gives null layers no content, so a link through one draws nothing and
            // must not count towards a cycle.
            if ( layer->null_layer || layer->source_id == 0 )
                continue;
            auto it = project->assets.find(layer->source_id);
            if ( it != project->assets.end() && it->second->type() == FolderItem::Composition )
                edges.insert(layer->source_id);
        }
    }
    find_precomp_cycles();
    // Assets precede the layers of every composition: load_layer needs their sizes, and
    // asset_layer the images and colours.
    for ( const auto& entry : project->assets )
        load_asset(entry.second);
    for ( const Composition* composition : project->compositions )
        load_comp(*composition);
}

// Gives each composition a component number, which reaches compares later. With 10 showing 20 and
// 20 showing 10, starting at 10, their indexes are 0 and 1; the link back lowers low[20] to 0, so
// 20 closes nothing, and 10, whose low equals its index, takes both off the stack as component 0.
// In a plain chain 10, 20, 30 each closes alone: 30 gets component 0, 20 gets 1 and 10 gets 2.
void AepLoader::find_precomp_cycles()
{
    // Tarjan's strongly connected components, iterative so that a long chain of
    // compositions cannot exhaust the stack: compositions that show one another,
    // directly or through others, share a component.
    struct Frame
    {
        // A suspended visit: edge is the position in next of the link to follow when the visit
        // resumes.
        quint32 id;
        std::vector<quint32> next;
        std::size_t edge = 0;
    };
    // index is the order of first visit, low the smallest index found so far among open
    // compositions that this one leads to. They match at the end of a visit only for the
    // composition that closes a component.
    std::unordered_map<quint32, int> index;
    std::unordered_map<quint32, int> low;
    // Mirrors stack for quick lookup. A link to a composition already taken off it must not lower
    // low, because that component is closed.
    std::unordered_set<quint32> on_stack;
    std::vector<quint32> stack;
    int counter = 0;
    int components = 0;

    // A composition that is shown but not listed in the project has no entry and counts as having
    // no links.
    auto edges_of = [this](quint32 id) {
        auto it = precomp_edges.find(id);
        return it == precomp_edges.end() ? std::vector<quint32>() : std::vector<quint32>(it->second.begin(), it->second.end());
    };

    for ( const auto& start : precomp_edges )
    {
        if ( index.count(start.first) )
            continue;
        std::vector<Frame> frames;
        auto enter = [&](quint32 id) {
            index[id] = low[id] = counter++;
            stack.push_back(id);
            on_stack.insert(id);
            frames.push_back({id, edges_of(id)});
        };
        enter(start.first);
        while ( !frames.empty() )
        {
            Frame& frame = frames.back();
            if ( frame.edge < frame.next.size() )
            {
                // The edge is advanced before enter runs: enter pushes onto frames, which may move
                // its storage and leave the frame reference dangling. The next turn of the loop
                // fetches the reference anew.
                const quint32 next = frame.next[frame.edge++];
                if ( !index.count(next) )
                    enter(next);
                else if ( on_stack.count(next) )
                    low[frame.id] = std::min(low[frame.id], index[next]);
                continue;
            }
            // The id is copied out because pop_back destroys the frame that the reference names.
            const quint32 id = frame.id;
            frames.pop_back();
            if ( !frames.empty() )
                low[frames.back().id] = std::min(low[frames.back().id], low[id]);
            // A lower value means this composition leads back to an earlier one, so it stays on
            // the stack until that one closes the component.
            if ( low[id] != index[id] )
                continue;
            quint32 member;
            do
            {
                member = stack.back();
                stack.pop_back();
                on_stack.erase(member);
                precomp_component[member] = components;
            } while ( member != id );
            components++;
        }
    }
}

// Answers only whether showing "from" inside "to" closes a loop, and needs find_precomp_cycles to
// have run. It is no general path search: in the chain 10, 20, 30 it is false from 10 to 30,
// although 10 does lead there. An id without a component counts as not reaching.
bool AepLoader::reaches(quint32 from, quint32 to) const
{
    if ( from == to )
        return true;
    // Called for a layer of "to" showing "from": "to" reaches "from", so "from"
    // reaches back exactly when both are in one component.
    auto a = precomp_component.find(from);
    auto b = precomp_component.find(to);
    return a != precomp_component.end() && b != precomp_component.end() && a->second == b->second;
}

// Gives the same model composition for an id on each call, creating it on the first, so a layer
// can refer to a composition whose own layers are not loaded yet. Id 0 gives null.
model::Composition* AepLoader::get_comp(quint32 id)
{
    if ( id == 0 )
        return nullptr;
    auto it = comps.find(id);
    if ( it != comps.end() )
        return it->second;
    model::Composition* comp = document->assets()->add_comp_no_undo();
    comps.emplace(id, comp);
    return comp;
}

// Returns an absolute path, or an empty string that load_asset takes as not found. Beside the
// project only the last path component is tried, so the stored folders are not looked for there.
QString AepLoader::find_asset_file(const FileAsset& asset) const
{
    const QString stored = asset.stored_path.isEmpty() ? asset.path.filePath() : asset.stored_path;
    // A file beside the project comes first: the stored path is the saving machine's.
    const QString name = last_path_component(stored);
    if ( !name.isEmpty() )
    {
        const QFileInfo local(asset_path.filePath(name));
        if ( local.isFile() )
            return local.absoluteFilePath();
    }
    // Network shares and devices named by a project are never opened: the file comes
    // from outside and opening them connects out or blocks.
    if ( stored.isEmpty() || model::Bitmap::is_unc_or_device_path(stored) )
        return {};
    // This has to follow the check above, since isFile already makes the system look at the path.
    const QFileInfo info(stored);
    if ( info.isFile() )
        return info.absoluteFilePath();
    return {};
}

void AepLoader::load_asset(const FolderItem* item)
{
    switch ( item->type() )
    {
        // The bitmap is added even when its file is missing, with no filename set, so layers using
        // it still find an entry in images and a size.
        case FolderItem::FileAsset:
        {
            const auto* file = static_cast<const FileAsset*>(item);
            auto bitmap = std::make_unique<model::Bitmap>(document);
            const QString found = find_asset_file(*file);
            if ( !found.isEmpty() )
                bitmap->filename.set(found);
            else
                warning(aep_tr("External asset not found: %1").arg(file->stored_path));
            bitmap->name.set(item->name);
            images[item->id] = document->assets()->images->values.insert(std::move(bitmap));
            asset_size[item->id] = QPointF(file->width, file->height);
            break;
        }
        case FolderItem::Solid:
        {
            const auto* solid = static_cast<const Solid*>(item);
            auto color = std::make_unique<model::NamedColor>(document);
            color->color.set(solid->color);
            color->name.set(item->name);
            // The Solid is kept beside the colour because asset_layer takes the rectangle's size
            // from it; the pointer leads into the project.
            colors[item->id] = {document->assets()->colors->values.insert(std::move(color)), solid};
            asset_size[item->id] = QPointF(solid->width, solid->height);
            break;
        }
        case FolderItem::Composition:
        {
            const auto* composition = static_cast<const Composition*>(item);
            asset_size[item->id] = QPointF(composition->width, composition->height);
            // Size and name are set before any layer is loaded: asset_layer copies them into a
            // PreCompLayer, and the composition shown may come later in the list than the one
            // showing it.
            if ( model::Composition* comp = get_comp(item->id) )
            {
                comp->width.set(clamped_int(composition->width));
                comp->height.set(clamped_int(composition->height));
                comp->name.set(item->name);
            }
            break;
        }
        case FolderItem::Folder:
            break;
    }
}

void AepLoader::load_comp(const Composition& composition)
{
    model::Composition* comp = get_comp(composition.id);
    if ( !comp )
        return;
    comp->name.set(composition.name);
    // The size has to be in place before the layers, because load_layer centres each of them by
    // it.
    comp->width.set(clamped_int(composition.width));
    comp->height.set(clamped_int(composition.height));
    if ( std::isfinite(composition.frame_rate) )
        comp->fps.set(float(composition.frame_rate));
    set_range(comp->animation.get(), composition.in_time, composition.out_time);
    set_label(comp, composition.label_color);

    CompData data;
    data.comp = comp;
    data.source = &composition;
    for ( const auto& layer : composition.layers )
        load_layer(*layer, data);
    data.resolve();
}

void AepLoader::load_layer(const Layer& source, CompData& data)
{
    auto owned = std::make_unique<model::Layer>(document);
    model::Layer* layer = owned.get();
    // The raw pointer is taken before ownership moves to the composition. Inserting at index 0
    // puts each layer ahead of the earlier ones, so sources 1, 2, 3 end up as 3, 2, 1.
    data.comp->shapes.insert(std::move(owned), 0);
    // A repeated id replaces the earlier entry, so children attach to the last layer that carries
    // it.
    data.layers[source.id] = layer;
    if ( source.parent_id != 0 )
        data.pending.push_back({layer, source.parent_id});

    layer->name.set(source.name);
    layer->render.set(!source.guide);
    set_range(layer->animation.get(), source.in_time, source.out_time);
    layer->visible.set(source.properties.visible);
    set_label(layer, source.label_color);

    // A starting value, set before load_transform so that a stored position can replace it: in a
    // 1920 by 1080 composition the layer begins at (960, 540).
    layer->transform->position.set(QPointF(data.comp->width.get() / 2.0, data.comp->height.get() / 2.0));
    QPointF anchor_scale(1, 1);
    auto size = asset_size.find(source.source_id);
    // Null layers too: their stored anchor is a fraction of their solid, and the
    // layers parented to them are placed by it.
    if ( size != asset_size.end() )
    {
        // A stored anchor of (0.5, 0.5) on a 200 by 100 source becomes (100, 50). Without a sized
        // source the factor stays (1, 1) and the anchor is taken as stored.
        anchor_scale = size->second;
        layer->transform->anchor_point.set(size->second / 2);
    }
    load_transform(io, layer->transform.get(), source.properties["ADBE Transform Group"], &layer->opacity,
                   anchor_scale, false);
    layer->auto_orient.set(source.auto_orient);

    // A null layer ends here with its name, range and transform: it can still be a parent, but it
    // gets neither content nor masks.
    if ( source.null_layer )
        return;

    if ( source.source_id != 0 )
        asset_layer(layer, source, data);
    else if ( source.layer_type == TextLayer )
        text_layer(layer, source, data);
    else if ( source.layer_type == ShapeLayer )
        shape_layer(layer, source, data);

    load_masks(layer, source);
}

// Looks the source id up among images, compositions and solids in turn. The first match supplies
// the content and, for a nameless layer, the name; an id found in none gives a warning and a layer
// without content.
void AepLoader::asset_layer(model::Layer* layer, const Layer& source, CompData& data)
{
    if ( auto it = images.find(source.source_id); it != images.end() )
    {
        auto image = std::make_unique<model::Image>(document);
        image->image.set_ref(it->second);
        image->name.set(it->second->name.get());
        if ( layer->name.get().isEmpty() )
            layer->name.set(image->name.get());
        layer->shapes.insert(std::move(image));
        return;
    }

    if ( auto it = comps.find(source.source_id); it != comps.end() )
    {
        // A composition that shows itself, directly or through others, would be drawn without end.
        if ( reaches(source.source_id, data.source->id) )
        {
            warning(aep_tr("Layer %1 shows a composition that contains it; it is left empty")
                        .arg(source.name.isEmpty() ? it->second->name.get() : source.name));
            return;
        }
        model::Composition* comp = it->second;
        auto precomp = std::make_unique<model::PreCompLayer>(document);
        precomp->timing->start_time.set(float(source.start_time));
        precomp->timing->stretch.set(float(source.time_stretch));
        precomp->composition.set_ref(comp);
        precomp->name.set(comp->name.get());
        precomp->size.set(QSizeF(comp->width.get(), comp->height.get()));
        if ( layer->name.get().isEmpty() )
            layer->name.set(comp->name.get());
        layer->shapes.insert(std::move(precomp));
        return;
    }

    if ( auto it = colors.find(source.source_id); it != colors.end() )
    {
        const ColorInfo& color = it->second;
        auto fill = std::make_unique<model::Fill>(document);
        fill->color.set(color.asset->color.get());
        fill->use.set_ref(color.asset);
        layer->shapes.insert(std::move(fill));
        auto rect = std::make_unique<model::Rect>(document);
        const QSizeF size(color.solid->width, color.solid->height);
        rect->size.set(size);
        // Exact halves, like the anchor: odd sizes would sit half a pixel off.
        rect->position.set(QPointF(size.width() / 2, size.height() / 2));
        layer->shapes.insert(std::move(rect));
        if ( layer->name.get().isEmpty() )
            layer->name.set(color.asset->name.get());
        return;
    }

    warning(aep_tr("Unknown asset type for %1").arg(source.name.isEmpty() ? QStringLiteral("Layer") : source.name));
}

void AepLoader::shape_layer(model::Layer* layer, const Layer& source, CompData&)
{
    load_shape_list(io, document, source.properties["ADBE Root Vectors Group"], layer->shapes);
}

void AepLoader::text_layer(model::Layer*, const Layer&, CompData&)
{
    // The text is read but has no conversion yet.
}

// Builds one clip group with a subgroup per mask, each holding a white fill, an offset if stored,
// and the path. The clip then goes in at index 0, ahead of the content the layer already has.
void AepLoader::load_masks(model::Layer* layer, const Layer& source)
{
    const PropertyPair* parade = source.properties.get_pair(QStringLiteral("ADBE Mask Parade"));
    if ( !parade || !parade->value )
        return;

    auto clip = std::make_unique<model::Group>(document);
    int converted = 0;
    int subtracted = 0;
    bool other_modes = false;
    static const QString atom = QStringLiteral("ADBE Mask Atom");
    for ( const PropertyPair* pair = parade->value->begin(); pair != parade->value->end(); ++pair )
    {
        // The class is checked before the cast below; an entry that is no Mask is passed over
        // without a message.
        if ( pair->match_name != atom || !pair->value || pair->value->class_type() != PropertyBase::Mask )
            continue;
        const auto& mask = static_cast<const Mask&>(*pair->value);
        // A mask set to None does not take part in the clip at all.
        if ( mask.mode == MaskNone )
            continue;
        // Masks set to None never reach these counts, so one of them beside a single Subtract
        // still lets the clip be inverted.
        if ( mask.mode == MaskSubtract )
            subtracted++;
        else if ( mask.mode != MaskAdd )
            other_modes = true;

        auto group = std::make_unique<model::Group>(document);
        auto fill = std::make_unique<model::Fill>(document);
        // With an opaque white fill, the fill's opacity alone decides the alpha that the mask
        // works by; a stored 50 becomes 0.5.
        fill->color.set(QColor(255, 255, 255, 255));
        document->set_best_name(fill.get());
        if ( const PropertyPair* opacity = mask.get_pair(QStringLiteral("ADBE Mask Opacity")) )
            load_property_check(io, fill->opacity, opacity->value ? *opacity->value : PropertyBase::null_property(),
                                opacity->match_name, convert_divide<100, double>());
        group->shapes.insert(std::move(fill));
        // The path is loaded before the offset, whose factor is computed from its shape, but
        // inserted after it. It is therefore held here until the offset is in the group.
        std::unique_ptr<model::Path> path;
        // load_property_check takes a reference, so a pair without a value passes the null
        // property instead of dereferencing a null pointer.
        if ( const PropertyPair* shape = mask.get_pair(QStringLiteral("ADBE Mask Shape")) )
        {
            path = std::make_unique<model::Path>(document);
            document->set_best_name(path.get());
            load_property_check(io, path->shape, shape->value ? *shape->value : PropertyBase::null_property(),
                                shape->match_name, DefaultConverter<math::bezier::Bezier>());
            path->closed.set(true);
        }
        if ( const PropertyPair* offset = mask.get_pair(QStringLiteral("ADBE Mask Offset")) )
        {
            // Computed once from the loaded shape and captured by value for each keyframe; without
            // a shape the factor is 1 and the amount is not rescaled.
            const float factor = path ? mask_expansion_factor(path->shape) : 1.f;
            auto offset_path = std::make_unique<model::OffsetPath>(document);
            document->set_best_name(offset_path.get());
            load_property_check(io, offset_path->amount, offset->value ? *offset->value : PropertyBase::null_property(),
                                offset->match_name,
                                [factor](const PropertyValue& value) { return DefaultConverter<float>()(value) * factor; });
            group->shapes.insert(std::move(offset_path));
        }
        if ( path )
            group->shapes.insert(std::move(path));
        clip->shapes.insert(std::move(group));
        converted++;
    }

    // Without a mask the clip would be empty and hide the whole layer.
    if ( converted == 0 )
        return;
    // One subtracting mask is the inverse of its own area; other mixtures have no
    // equivalent and are shown as the union of the masks.
    const bool inverted = subtracted == 1 && converted == 1;
    // A lone Subtract has both counts at 1, so it is inverted and gives no message. Add with
    // Subtract has converted at 2 and subtracted at 1: nothing is inverted, and the message is
    // shown.
    if ( other_modes || (subtracted > 0 && !inverted) )
        info(aep_tr("Mask modes of layer %1 other than Add are shown as Add").arg(layer->name.get()));
    layer->mask->mask.set(model::MaskSettings::Alpha);
    layer->mask->inverted.set(inverted);
    document->set_best_name(clip.get(), aep_tr("Clip"));
    layer->shapes.insert(std::move(clip), 0);
}

// Runs after the composition's layers have all been inserted, because a child may be listed before
// its parent: a layer naming parent 5 is joined here even if layer 5 was loaded later. The lookup
// covers one composition, since each has its own CompData.
void AepLoader::CompData::resolve()
{
    for ( const PendingLayer& pending : pending )
    {
        auto it = layers.find(pending.parent_id);
        // A parent id naming no layer here leaves the layer without one.
        if ( it != layers.end() )
            pending.layer->parent.set_ref(it->second);
    }
}

} // namespace orvanth::io::aep
