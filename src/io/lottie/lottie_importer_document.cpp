/*
 * Turns a Lottie JSON document into the model's assets, fonts and compositions, leaving the
 * reading of individual layers to other methods of the same state object. load() drives it:
 * images, precomposition assets and fonts are registered by id or name first, then the main
 * composition is filled, then the precompositions. Those lookup tables last for the whole import,
 * while load_composition() resets the layer bookkeeping each time. A composition is read in
 * passes: its layers are created and staged, placed, filled with content, and finally the matted
 * ones get their placement. Problems with images and fonts become warnings and reading goes on.
 */
#include "io/lottie/lottie_importer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include "io/base.hpp"
#include "io/lottie/lottie_import_messages.hpp"
#include "model/animation_container.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/bitmap_list.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/assets/network_downloader.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/text/side_by_side.hpp"

namespace orvanth::io::lottie::detail {

LottieImporterState::LottieImporterState(model::Document* document, ImportExport* format,
                                         std::optional<QDir> folder)
    : document(document), format(format), folder(std::move(folder))
{}

void LottieImporterState::load(const QJsonObject& json)
{
    // Layers find bitmaps and compositions by their refId, so the assets must be registered before
    // any layer is read.
    load_version(json);
    load_meta(json[QStringLiteral("meta")]);
    main_composition = document->assets()->add_comp_no_undo();
    auto precomps = load_assets(json[QStringLiteral("assets")].toArray());
    load_fonts(json[QStringLiteral("fonts")].toObject()[QStringLiteral("list")].toArray());
    load_composition(json, main_composition);
    // The main composition has to be read by now, because each of these starts from its size and
    // frame rate.
    for ( const auto& [asset, comp] : precomps )
        load_composition(asset, comp);
}

bool LottieImporterState::Version::before(int other_major, int other_minor, int other_patch) const
{
    // Compares numerically from left to right, so 5.7.0 is before 5.10.0, which a text comparison
    // would reverse. Equal versions give false.
    return std::tie(major, minor, patch) < std::tie(other_major, other_minor, other_patch);
}

void LottieImporterState::load_version(const QJsonObject& json)
{
    if ( !json.contains(QStringLiteral("v")) )
        return;

    // Without exactly three parts the version keeps the value it had. A part that is not a number
    // reads as 0, so "5.5.x" becomes 5.5.0.
    const QStringList parts = json[QStringLiteral("v")].toString().split('.');
    if ( parts.size() != 3 )
        return;
    version.major = parts[0].toInt();
    version.minor = parts[1].toInt();
    version.patch = parts[2].toInt();
}

void LottieImporterState::load_meta(const QJsonValue& meta)
{
    if ( !meta.isObject() )
        return;

    model::Document::DocumentInfo& info = document->info();
    // Once a meta object is there, a missing author or description overwrites the existing one
    // with an empty string, whereas keywords are added to those already present.
    info.author = meta[QStringLiteral("a")].toString();
    info.description = meta[QStringLiteral("d")].toString();
    for ( const QJsonValue& keyword : meta[QStringLiteral("k")].toArray() )
        info.keywords.push_back(keyword.toString());
}

namespace {

bool is_image_asset(const QJsonObject& asset)
{
    return asset.contains(QStringLiteral("e")) && asset.contains(QStringLiteral("p")) &&
           asset.contains(QStringLiteral("w"));
}

/**
 * The embedded images of @p assets by their index, decoded side by side: decoded one after
 * the other as their assets were read, a file's large pictures took much of its reading.
 */
std::map<int, EmbeddedImage> decode_embedded(const QJsonArray& assets)
{
    // Keyed by position in the assets array, not by id, since ids can be missing or repeated.
    // load_assets() looks entries up with the same index.
    std::map<int, EmbeddedImage> images;
    for ( int i = 0; i < assets.size(); i++ )
    {
        const QJsonObject asset = assets[i].toObject();
        if ( is_image_asset(asset) && asset[QStringLiteral("e")].toInt() )
            images[i].path = asset[QStringLiteral("p")].toString();
    }
    // The map is complete before addresses are taken, and its entries don't move, so the pointers
    // stay valid. Each task writes only the entry it was given, which is why no lock is needed.
    std::vector<EmbeddedImage*> pending;
    for ( auto& [index, image] : images )
        pending.push_back(&image);
    model::side_by_side(int(pending.size()), QThread::idealThreadCount() - 1, [&pending](int i) {
        pending[i]->decoded = model::Bitmap::decode_data_url(QUrl(pending[i]->path));
    });
    return images;
}

} // namespace

std::vector<std::pair<QJsonObject, model::Composition*>> LottieImporterState::load_assets(const QJsonArray& assets)
{
    std::vector<std::pair<QJsonObject, model::Composition*>> precomps;
    const std::map<int, EmbeddedImage> embedded = decode_embedded(assets);
    for ( int i = 0; i < assets.size(); i++ )
    {
        const QJsonObject asset = assets[i].toObject();
        if ( is_image_asset(asset) )
        {
            // An image kept in a separate file has no entry here and is passed as null.
            auto found = embedded.find(i);
            load_asset_bitmap(asset, found == embedded.end() ? nullptr : &found->second);
        }
        else if ( asset.contains(QStringLiteral("layers")) )
        {
            // The JSON is kept beside its composition so that load() can read the layers once
            // every id is known.
            precomps.emplace_back(asset, load_asset_precomp(asset));
        }
    }
    return precomps;
}

void LottieImporterState::load_asset_bitmap(const QJsonObject& asset, const EmbeddedImage* embedded)
{
    // Inserted before anything is checked, so an image that can't be read still has a bitmap for
    // layers to refer to.
    model::Bitmap* bitmap = document->assets()->images->values.insert(std::make_unique<model::Bitmap>(document));

    const QString id = asset[QStringLiteral("id")].toString();
    if ( bitmap_ids.count(id) )
        format->warning(messages::tr("Duplicate Bitmap ID: %1").arg(id));
    // With a repeated id the later bitmap wins the lookup, though both stay among the assets.
    // Assets without an id share the empty one and count as duplicates.
    bitmap_ids[id] = bitmap;

    if ( asset.contains(QStringLiteral("nm")) )
        bitmap->name.set(asset[QStringLiteral("nm")].toString());

    const QString path = asset[QStringLiteral("p")].toString();
    if ( asset[QStringLiteral("e")].toInt() )
    {
        // Only data URLs are embedded images; anything else would read a file or the network.
        if ( !embedded || !embedded->decoded )
            format->warning(messages::tr("Embedded image %1 is not a data URL").arg(id));
        else if ( !bitmap->from_decoded(*embedded->decoded) )
            // The asset stays, empty, so the layers showing it keep their place.
            format->warning(messages::tr("Embedded image %1 holds no picture that can be read; it is left empty").arg(id));
        return;
    }

    const QString directory = asset[QStringLiteral("u")].toString();
    if ( directory.contains(QLatin1String("://")) )
    {
        // Opening a file must not make requests to addresses it names.
        format->warning(messages::tr("Image %1 refers to the remote address %2, which is not downloaded")
                            .arg(id, directory + path));
        return;
    }

    load_bitmap_file(bitmap, directory, path);
}

void LottieImporterState::load_bitmap_file(model::Bitmap* bitmap, const QString& directory, const QString& file)
{
    // Cleaning resolves the ".." steps before the test: "images/" with "../a.png" gives "a.png"
    // and is accepted, while "../../a.png" gives "../a.png" and is refused.
    const QString relative = QDir::cleanPath(QDir(directory).filePath(file));
    // Testing for "../" rather than ".." lets a name such as "..a.png" through. The colon catches
    // drive letters, Qt resource paths and addresses written in the file name itself.
    const bool escapes = QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
                         relative.startsWith(QLatin1String("../")) || relative.contains(':') ||
                         relative.contains('\\');
    if ( escapes || !folder )
    {
        format->warning(messages::tr("Image file %1 is outside the folder of the opened file and was not read")
                            .arg(relative));
        return;
    }
    bitmap->from_file(folder->filePath(relative));
}

model::Composition* LottieImporterState::load_asset_precomp(const QJsonObject& asset)
{
    model::Composition* comp = document->assets()->add_comp_no_undo();

    const QString id = asset[QStringLiteral("id")].toString();
    if ( precomp_ids.count(id) )
        format->warning(messages::tr("Duplicate Composition ID: %1").arg(id));
    // A repeated id makes refId lookups find the later composition, but the earlier one still gets
    // its layers, as load() goes through the returned pairs and not this table.
    precomp_ids[id] = comp;
    // Its layers are read after those of the main composition, which may already name it.
    comp->name.set(asset.contains(QStringLiteral("nm")) ? asset[QStringLiteral("nm")].toString() : id);
    return comp;
}

namespace {

/// An address as a message shows it: a data: address holds a whole font, too long to read.
QString shown_address(const QUrl& url)
{
    constexpr int longest = 100;
    const QString address = url.toString();
    return address.size() > longest ? address.left(longest) + QStringLiteral("...") : address;
}

/// A side in pixels: files write fractional ones, which toInt() would read as 0.
int whole_side(const QJsonValue& value)
{
    // Rounds 512.6 to 513. The clamp comes before the cast because converting a double outside the
    // range of int is undefined; a value that isn't a number gives 0.
    const double side = std::round(value.toDouble());
    return int(std::clamp(side, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

void LottieImporterState::load_fonts(const QJsonArray& font_list)
{
    for ( const QJsonValue& value : font_list )
    {
        const QJsonObject json = value.toObject();
        FontInfo font{json[QStringLiteral("fName")].toString(), json[QStringLiteral("fFamily")].toString(),
                      json[QStringLiteral("fStyle")].toString()};
        // Stored whether or not the font can be fetched, so get_font() still returns its family
        // and style. A repeated name replaces the earlier entry.
        fonts[font.name] = font;

        bool remote = false;
        // "origin" takes precedence: when it is present, "fOrigin" isn't looked at, whatever
        // number it holds.
        if ( json.contains(QStringLiteral("origin")) )
        {
            const int origin = json[QStringLiteral("origin")].toInt();
            remote = origin == 1 || origin == 3;
        }
        else if ( json.contains(QStringLiteral("fOrigin")) )
        {
            const QString origin = json[QStringLiteral("fOrigin")].toString();
            remote = origin.startsWith('g') || origin.startsWith('p');
        }

        if ( !remote )
            continue;

        // The application fetches pending fonts after opening; a file may only name web addresses,
        // never local files, for that. A data: address holds the font itself, as players read it.
        const QUrl url(json[QStringLiteral("fPath")].toString());
        if ( model::NetworkDownloader::is_fetchable(url) || url.scheme() == QLatin1String("data") )
            document->add_pending_asset(font.family, url);
        else if ( url.isEmpty() )
            format->warning(messages::tr("Font %1 is to be fetched but names no address").arg(font.family));
        else
            format->warning(messages::tr("Font %1 names the address %2, which is not a web address")
                                .arg(font.family, shown_address(url)));
    }
}

FontInfo LottieImporterState::get_font(const QString& name) const
{
    auto it = fonts.find(name);
    if ( it != fonts.end() )
        return it->second;
    // An undeclared name is taken as the family itself, so text using it still gets a usable
    // description.
    return FontInfo{QString(), name, QStringLiteral("Regular")};
}

void LottieImporterState::load_composition(const QJsonObject& json, model::Composition* comp)
{
    // Layer numbers are only unique within one composition. Entries left from the previous one
    // would let a "parent" number resolve to a layer of another composition.
    composition = comp;
    invalid_indices.clear();
    layer_indices.clear();
    deferred.clear();
    pending_matte.reset();
    staged_layers.clear();
    precomp_links.clear();
    matte_holders.clear();
    file_parents.clear();
    parented_layers.clear();
    placement_stand_ins.clear();

    if ( comp != main_composition )
    {
        // These values stand where the asset has no "w", "h" or "fr" of its own.
        comp->width.set(main_composition->width.get());
        comp->height.set(main_composition->height.get());
        comp->fps.set(main_composition->fps.get());
        comp->animation->first_frame.set(main_composition->animation->first_frame.get());
        comp->animation->last_frame.set(main_composition->animation->last_frame.get());
    }

    if ( json.contains(QStringLiteral("fr")) )
        comp->fps.set_value(json[QStringLiteral("fr")].toDouble());
    if ( json.contains(QStringLiteral("w")) )
        comp->width.set_value(whole_side(json[QStringLiteral("w")]));
    if ( json.contains(QStringLiteral("h")) )
        comp->height.set_value(whole_side(json[QStringLiteral("h")]));

    load_animation_container(json, comp->animation.get());
    load_basic(json, comp);
    // Sides are clamped as the SVG reader clamps them: every render allocates the full size.
    for ( auto* side : {&comp->width, &comp->height} )
    {
        // Checked after both the inherited and the file's own sides are set, so either kind is
        // reduced. Each side gets its own warning.
        if ( side->get() > model::Composition::max_render_side )
        {
            format->warning(messages::tr("Image size too large, reduced to %1").arg(model::Composition::max_render_side));
            side->set(model::Composition::max_render_side);
        }
    }
    keep_uuid_unique(comp);
    // Comes after load_basic(), so a name is made up only when neither the file nor the asset's id
    // gave one.
    if ( comp->name.get().isEmpty() )
        document->set_best_name(comp);

    const QJsonArray layers = json[QStringLiteral("layers")].toArray();
    // Collected ahead of creation because a child can be listed before its parent. create_layer()
    // needs to know then whether a precomposition layer is someone's parent and must be wrapped in
    // a layer.
    std::set<int> referenced;
    for ( const QJsonValue& layer : layers )
    {
        const QJsonObject object = layer.toObject();
        // A missing "parent" would read as 0 and mark layer 0 as referenced.
        if ( object.contains(QStringLiteral("parent")) )
            referenced.insert(object[QStringLiteral("parent")].toInt());
    }

    // File order matters here: a matte source is paired with the layer that follows it.
    for ( const QJsonValue& layer : layers )
        create_layer(layer.toObject(), referenced);
    // A matte source at the end of the list has no following layer to settle it, so it is settled
    // here.
    flush_pending_matte();
    place_staged_layers();

    // Contents wait until all layers exist and are placed: a parent may come later in the file,
    // and load_layer() looks at a layer's holder and owning composition. Placing moves only the
    // ownership, so the raw pointers remain valid.
    auto layers_to_load = std::move(deferred);
    deferred.clear();
    // The cast holds because create_layer() defers only model::Layer objects, including the
    // wrappers around precomposition layers.
    for ( const auto& [object, layer_json] : layers_to_load )
        load_layer(layer_json, static_cast<model::Layer*>(object));
    // Has to be last, as it copies the transforms and follows the parent links that load_layer()
    // has just recorded.
    place_matted_layers();
}

} // namespace orvanth::io::lottie::detail
