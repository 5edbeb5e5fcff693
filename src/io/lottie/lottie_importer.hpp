#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include "app/log/log.hpp"
#include "io/lottie/field_table.hpp"
#include "io/text_budget.hpp"
#include "model/assets/bitmap.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {
class AnimatableBase;
class AnimationContainer;
class Bitmap;
class Composition;
class Document;
class Group;
class Layer;
class Object;
class Path;
class PreCompLayer;
class StretchableTime;
class Styler;
class Transform;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::lottie::detail {

/// An embedded image asset, decoded before the assets are read.
struct EmbeddedImage
{
    QString path;
    /// What the path holds when it is a data URL: only those are embedded images.
    std::optional<model::Bitmap::Decoded> decoded;
};

/// A font record of a Lottie file.
struct FontInfo
{
    QString name;
    QString family;
    QString style;
};

/**
 * One Lottie import: fills a fresh document from a parsed Lottie object.
 *
 * The document owns every object created from the moment it is created; this state
 * only keeps look-up tables into it. Nothing read from the file makes the importer
 * read local files outside the file's own folder or fetch anything from the network.
 */
class LottieImporterState
{
public:
    /// @p folder is where relative image paths are resolved; without one no image file is read.
    LottieImporterState(model::Document* document, ImportExport* format, std::optional<QDir> folder = {});

    void load(const QJsonObject& json);

    // Document, assets and compositions
    void load_version(const QJsonObject& json);
    void load_meta(const QJsonValue& meta);
    std::vector<std::pair<QJsonObject, model::Composition*>> load_assets(const QJsonArray& assets);
    /// @p embedded: the image decoded ahead when the asset is embedded.
    void load_asset_bitmap(const QJsonObject& asset, const EmbeddedImage* embedded);
    model::Composition* load_asset_precomp(const QJsonObject& asset);
    void load_fonts(const QJsonArray& fonts);
    FontInfo get_font(const QString& name) const;
    void load_composition(const QJsonObject& json, model::Composition* comp);

    // Values and keyframes
    void load_basic(const QJsonObject& json, model::Object* obj);
    std::set<QString> load_basic_setup(const QJsonObject& json);
    void load_properties(model::Object* obj, const QList<FieldInfo>& fields, const QJsonObject& json,
                         std::set<QString>& keys);
    void load_basic_check(const std::set<QString>& keys);
    /// The rows of every class of the object's chain, its own class first.
    void load_class_properties(model::Object* obj, const QJsonObject& json, std::set<QString>& keys);
    void load_animated(model::AnimatableBase* prop, const QJsonValue& val, const TransformFunc& trans);
    void load_static(model::BaseProperty* prop, const QJsonValue& val, const TransformFunc& trans);
    void load_value(model::BaseProperty* prop, const QJsonValue& val, const TransformFunc& trans);
    bool animated(const QJsonObject& obj) const;
    std::optional<QVariant> value_to_variant(model::BaseProperty* prop, const QJsonValue& val);
    QPointF keyframe_bezier_handle(const QJsonValue& val) const;
    template<class T>
    static bool compound_value_2d_raw(const QJsonValue& val, T& out, double scale = 1);
    bool compound_value_color(const QJsonValue& val, QColor& out) const;
    QString property_error_string(model::BaseProperty* prop) const;
    QString object_error_string(model::Object* ignore) const;
    void warning(QString message, const QJsonObject& json) const;

    // Layers, transforms and masks
    void create_layer(const QJsonObject& json, std::set<int>& referenced);
    void load_layer(const QJsonObject& json, model::Layer* layer);
    std::unique_ptr<model::PreCompLayer> load_precomp_layer(const QJsonObject& json);
    void load_animation_container(const QJsonObject& json, model::AnimationContainer* animation);
    void load_stretchable_animation_container(const QJsonObject& json, model::StretchableTime* timing);
    void load_visibility(model::VisualNode* node, const QJsonObject& json);
    void load_transform(const QJsonObject& json, model::Transform* tf, model::AnimatableBase* opacity);
    void load_mask(const QJsonObject& json, model::Group* group);

    // Shapes, styles and text
    void load_shapes(model::ShapeListProperty& shapes, const QJsonArray& jshapes);
    void create_shape(const QJsonObject& json, model::ShapeListProperty& shapes);
    void load_shape(const QJsonObject& json, model::ShapeElement* shape);
    void show_closed_flag(model::Path* path);
    void load_styler(model::Styler* styler, const QJsonObject& json);
    void load_text_layer(model::ShapeListProperty& shapes, const QJsonObject& json);

    struct Version
    {
        int major = 5;
        int minor = 5;
        int patch = 1;

        /// Whether the file was written by a version older than @p major.@p minor.@p patch.
        bool before(int major, int minor, int patch) const;
    };

    model::Document* document;
    ImportExport* format;
    std::map<int, model::Layer*> layer_indices;
    std::set<int> invalid_indices;
    std::vector<std::pair<model::Object*, QJsonObject>> deferred;
    model::Composition* composition = nullptr;
    app::log::Log logger{QStringLiteral("Lottie Import"), {}};
    std::map<QString, model::Bitmap*> bitmap_ids;
    std::map<QString, model::Composition*> precomp_ids;
    std::map<QString, FontInfo> fonts;
    model::Object* current_node = nullptr;
    model::Layer* current_layer = nullptr;
    Version version;
    model::Composition* main_composition = nullptr;
    /// What the file's texts may still cost to draw.
    TextBudget text_budget;

private:
    /// A layer marked as a track matte, waiting for the layer below it that uses it.
    struct PendingMatte
    {
        model::Layer* layer = nullptr;
        int index = 0;
    };

    /// Stages a layer below the ones read before it, in a matte holder when it uses a matte.
    void place_layer(std::unique_ptr<model::ShapeElement> element, const QJsonObject& json);
    /// Moves the staged layers into the composition, then links its precomposition layers.
    void place_staged_layers();
    void flush_pending_matte();
    /// The matte holder @p layer was moved into, if any.
    static model::Layer* matte_holder_of(model::Layer* layer);
    /**
     * Places what the file parents through matte holders: players place a matte and the layer
     * it mattes each by its own parent chain, which a holder's content cannot have.
     */
    void place_matted_layers();
    /// The layer of the composition that moves as @p layer does: itself, or a stand-in.
    model::Layer* placement_of(model::Layer* layer, std::size_t depth = 0);
    /// The file's parents of @p layer, nearest first, up to @p stop (left out).
    std::vector<model::Layer*> parent_chain(model::Layer* layer, model::Layer* stop, bool* reached = nullptr) const;
    /// Places @p holder with the parent of @p shown when @p matte can follow it; false if not.
    bool share_placement(model::Layer* holder, model::Layer* matte, model::Layer* shown);
    /// Wraps the element at @p index of @p holder in a group per layer of @p chain.
    void wrap_in_placements(model::Layer* holder, int index, const std::vector<model::Layer*>& chain);
    /// Reads "tm" into the layer's time remap; false when it has none.
    bool load_time_remap(const QJsonObject& json, model::PreCompLayer* precomp);
    /// Moves the keys of @p property from the time of the composition holding a layer to
    /// the time @p timing gives what the layer shows.
    static void to_local_time(model::AnimatableBase& property, const model::StretchableTime& timing);
    /// Points a precomposition layer at its composition unless that would make it show itself.
    void link_precomp(model::PreCompLayer* layer, model::Composition* comp);
    /// The UUID read from "mn", replaced when an earlier object already took it.
    void keep_uuid_unique(model::Object* object);
    void load_bitmap_file(model::Bitmap* bitmap, const QString& directory, const QString& file);
    /// Builds the clips of a masked layer, nested for masks that cut; returns the list the
    /// layer's content goes to.
    model::ShapeListProperty* load_layer_masks(const QJsonArray& masks, model::Layer* layer);
    void load_masks(const std::vector<QJsonObject>& masks, model::Group* clip);
    /// Masks of a precomposition layer, on the wrapper that holds it.
    void load_precomp_masks(const QJsonObject& json, model::Layer* wrapper);

    std::optional<QDir> folder;
    std::optional<PendingMatte> pending_matte;
    /// Precomposition layers of the composition being read, with the composition each names.
    std::vector<std::pair<model::PreCompLayer*, model::Composition*>> precomp_links;
    /// The layers of the composition being read, in file order (top first), until placed.
    std::vector<std::unique_ptr<model::ShapeElement>> staged_layers;
    /// The composition's matte holders, and the file's parent of each layer read.
    std::vector<model::Layer*> matte_holders;
    std::map<model::Layer*, model::Layer*> file_parents;
    std::vector<model::Layer*> parented_layers;
    /// Empty layers in the composition that move as a layer held in a matte holder.
    std::map<model::Layer*, model::Layer*> placement_stand_ins;
    QSet<QUuid> file_uuids;
};

} // namespace orvanth::io::lottie::detail
