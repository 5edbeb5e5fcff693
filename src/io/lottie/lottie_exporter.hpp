#pragma once

#include <set>
#include <unordered_map>
#include <vector>

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QHash>
#include <QMap>
#include <QUuid>
#include <QVariantMap>

#include "app/log/log.hpp"
#include "io/lottie/field_table.hpp"
#include "io/lottie/json_sink.hpp"
#include "io/lottie/object_members.hpp"
#include "model/animation/joined_animatable.hpp"
#include "model/shapes/shape_element.hpp"

namespace orvanth::model {
class AnimatableBase;
class AnimationContainer;
class Bitmap;
class Composition;
class Document;
class DocumentNode;
class Group;
class Layer;
class Object;
class StretchableTime;
class Styler;
class Transform;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::lottie::detail {

/**
 * Turns one composition (and the assets of its document) into a Lottie animation object.
 * One state per export; it only reads the document.
 */
class LottieExporterState
{
public:
    enum LayerType
    {
        Shape = 0,
        Layer = 1,
        Image = 2,
        PreComp = 3,
        /// A group (not a layer) holding images, precomposition layers or masked layers,
        /// which no shape item can carry: it is written as a layer holding layers is.
        Holder = 4,
    };

    LottieExporterState(io::ImportExport* format, model::Composition* composition, bool strip,
                        bool strip_raster, const QVariantMap& settings);

    /// The whole animation object as a tree, for callers that look at it before writing.
    QCborMap convert_main(model::Composition* main);
    /**
     * Writes the animation object through @p sink. Layers are converted first (their
     * numbering and mattes depend on each other), the shapes they hold, the bulk of a
     * file, only as the writing reaches them.
     */
    void write_main(model::Composition* main, JsonSink& sink);

    /// Folder that linked image paths are written relative to; empty: absolute paths.
    QString output_folder;

    // Generic property writing, shared with the shape code.
    void convert_object_from_meta(model::Object* object, const QMetaObject* meta, ObjectMembers& output);
    void convert_object_from_meta(model::Object* object, const QMetaObject* meta, QCborMap& output);
    void convert_object_properties(model::Object* object, const FieldList& fields, ObjectMembers& output);
    void convert_object_properties(model::Object* object, const FieldList& fields, QCborMap& output);
    /// Sets @p key to @p property in its Lottie form, animated or not.
    void set_animated(ObjectMembers& output, const QString& key, const model::AnimatableBase* property,
                      const TransformFunc& transform);
    QCborMap convert_animated(const model::AnimatableBase* property, const TransformFunc& transform);
    QCborValue value_from_variant(const QVariant& value);
    QCborValue keyframe_value_from_variant(const QVariant& value);
    /// Writes a Lottie-side value through @p sink, as value_from_variant gives it.
    void write_value(const QVariant& value, JsonSink& sink);
    static QCborArray point_to_lottie(const QPointF& point);
    static QCborMap keyframe_bezier_handle(const QPointF& handle);
    static QCborMap fake_animated(const QCborValue& value);

    /// The members as a tree, for the parts of the file that are converted whole.
    QCborMap to_map(const ObjectMembers& members);
    /// Sets the members in @p output, each where a QCborMap would put it.
    void merge(const ObjectMembers& members, QCborMap& output);
    QCborValue member_value(const ObjectMembers::Member& member);
    void write_object(const ObjectMembers& members, JsonSink& sink);
    /// The members alone, inside an object the caller opened.
    void write_members(const ObjectMembers& members, JsonSink& sink);

    void convert_transform(model::Transform* transform, const model::AnimatableBase* opacity, ObjectMembers& output);
    /// Moves the keys of the property at @p key of @p transform from the time @p timing gives
    /// what a precomposition layer shows to that of the composition holding the layer.
    static void to_holder_time(QCborMap& transform, QLatin1String key, const model::StretchableTime& timing);
    void convert_transform(model::Transform* transform, const model::AnimatableBase* opacity, QCborMap& output);
    /// The items of a shape list, topmost first, then @p last when given (a group's transform);
    /// @p hide, one of them, is written hidden.
    void write_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, bool hidden, JsonSink& sink,
                      const ObjectMembers* last = nullptr, const model::ShapeElement* hide = nullptr);
    void write_shape(model::ShapeElement* shape, bool hidden, JsonSink& sink);
    void convert_styler(model::Styler* styler, ObjectMembers& output);

private:
    LayerType layer_type(model::ShapeElement* element);
    /// Whether what @p group holds, at any depth, shows images, precomposition layers or masked layers.
    bool holds_layers(model::Group* group);
    void convert_animation_container(model::AnimationContainer* animation, QCborMap& output);
    QCborArray convert_assets(model::Composition* main);
    QCborMap convert_bitmat(model::Bitmap* bitmap);
    QCborMap convert_precomp(model::Composition* composition);
    void convert_composition(model::Composition* composition, QCborMap& output);
    void convert_meta(QCborMap& output);
    /// Layers go to @p output in the order they are made, the bottom one first; the file
    /// lists them the other way round (see convert_composition).
    QCborMap convert_layer(LayerType type, model::ShapeElement* element, std::vector<QCborMap>& output,
                           model::Group* parent, const QCborMap& matte, int matte_mode);
    QCborMap convert_single_layer(LayerType type, model::ShapeElement* element, std::vector<QCborMap>& output,
                                  model::Group* parent);
    /**
     * The items of @p holder from @p start, each a layer hanging from it, or, with @p runs,
     * each run of shapes one layer, so the stylers among them still paint the same paths.
     */
    void convert_content(model::Group* holder, int start, bool runs, std::vector<QCborMap>& output,
                         const QCborMap& matte, int matte_mode);
    /// Puts @p layer in @p output, under its copy of @p matte when given.
    QCborMap place_layer(QCborMap layer, std::vector<QCborMap>& output, const QCborMap& matte, int matte_mode);
    /**
     * @p element as one Lottie layer, for a track matte or the layer it mattes (@p matte), or
     * for a layer whose opacity must reach its content: a layer whose content takes several
     * Lottie layers is shown through a precomposition of its own.
     */
    QCborMap convert_whole_layer(LayerType type, model::ShapeElement* element, model::Group* parent, bool matte);
    QCborMap wrap_layer_shape(model::ShapeElement* element, model::Group* parent);
    /// Items @p begin to @p end of @p holder as one shape layer hanging from it.
    QCborMap wrap_run(model::Group* holder, int begin, int end, bool copies);
    QCborMap convert_image_layer(model::ShapeElement* image, model::Group* parent);
    QCborMap convert_precomp_layer(model::ShapeElement* layer, model::Group* parent);
    void convert_fake_layer(model::DocumentNode* node, model::Group* parent, QCborMap& output);
    void convert_fake_layer_parent(model::Group* parent, QCborMap& output);
    /// The frames @p node is shown in: those of the layer it is, or is in, else of the composition.
    void convert_range(model::Group* node, QCborMap& output);
    int layer_index(model::DocumentNode* node);
    /// @p node, a layer or a group, as a null layer: its number, range, transform and parent,
    /// without its content.
    QCborMap null_layer(model::Group* node, model::Group* parent);
    /// A further copy of a matte layer: its own number, no identifier.
    QCborMap matte_copy(const QCborMap& matte);
    void convert_gradient_highlight(model::Object* gradient, ObjectMembers& output);
    /**
     * Sets @p key to what @p converter makes of the values of @p sources, when none of them
     * has keyframes (as a joined view of them would give it); false, setting nothing, otherwise.
     */
    bool set_static_joined(ObjectMembers& output, const QString& key,
                           const std::vector<const model::AnimatableBase*>& sources,
                           const model::JoinedAnimatable::Converter& converter);
    /// What the export needs to know of a shape's class, found once per class.
    struct ShapeClass
    {
        /// Lottie "ty".
        QString type;
        bool image = false;
        bool precomp_layer = false;
        bool text = false;
        bool group = false;
        bool layer = false;
        bool styler = false;
        bool polystar = false;
        bool repeater = false;
    };
    const ShapeClass& shape_class(const model::ShapeElement* shape);
    /**
     * The property of @p object that @p field names; null when it has none.
     * @p slot is where in @p properties (the object's) it was last found, updated when it moved.
     */
    model::BaseProperty* field_property(model::Object* object, const model::PropertyList& properties,
                                        const FieldInfo& field, std::size_t& slot);
    /// A placeholder for the shape list of a layer, or for one @p shape alone.
    QCborValue defer_shapes(const model::ObjectListProperty<model::ShapeElement>* shapes,
                            model::ShapeElement* shape = nullptr);
    /// A placeholder for a run of items of @p shapes (see write_run).
    QCborValue defer_run(const model::ObjectListProperty<model::ShapeElement>* shapes, int begin, int end,
                         bool copies);
    void write_deferred(qint64 index, JsonSink& sink);
    /// Items @p begin to @p end of @p shapes that are written, topmost first.
    void choose_shapes(const model::ObjectListProperty<model::ShapeElement>& shapes, int begin, int end,
                       std::vector<model::ShapeElement*>& items);
    /// Items @p begin to @p end of @p shapes as the shapes of one layer; with @p copies, the
    /// outlines of the items above them too, which the stylers among them paint.
    void write_run(const model::ObjectListProperty<model::ShapeElement>& shapes, int begin, int end, bool copies,
                   JsonSink& sink);
    /**
     * Writes @p items, in that order, in parts made on other threads, for long lists
     * written as text; false, writing nothing, when they are to be written here.
     */
    bool write_shapes_apart(const std::vector<model::ShapeElement*>& items, bool hidden, JsonSink& sink);
    /// Whether @p shape and what it holds are written without messages or outlines made for them.
    bool written_alone(model::ShapeElement* shape);

public:
    io::ImportExport* format;
    model::Composition* composition;
    model::Document* document;
    QMap<QUuid, int> layer_indices;
    bool strip;
    app::log::Log logger{QStringLiteral("Lottie Export")};
    bool strip_raster;
    bool auto_embed;
    bool old_kf;

private:
    /// Field lists of each class met so far (the walk up the meta-objects builds strings).
    QHash<const QMetaObject*, QList<const FieldList*>> field_chains;
    QHash<const QMetaObject*, ShapeClass> shape_classes;
    struct FieldRowsKey
    {
        const QMetaObject* meta;
        const FieldList* rows;
        bool operator==(const FieldRowsKey& other) const { return meta == other.meta && rows == other.rows; }
    };
    struct FieldRowsHash
    {
        std::size_t operator()(const FieldRowsKey& key) const
        {
            return std::hash<const void*>()(key.meta) ^ (std::hash<const void*>()(key.rows) << 1);
        }
    };
    /// Where the property of each field of a list was last found in the property list of an
    /// object of each class: a lookup by name compares the field's name with every property's.
    /// Kept by node so a list's slots stay in place while other lists are added.
    std::unordered_map<FieldRowsKey, std::vector<std::size_t>, FieldRowsHash> field_slots;
    /// The composition whose layer list is being written.
    model::Composition* current_composition = nullptr;
    struct DeferredShapes
    {
        const model::ObjectListProperty<model::ShapeElement>* shapes;
        model::ShapeElement* shape;
        /// A run of @p shapes, when @p end is not -1 (see write_run).
        int begin = 0;
        int end = -1;
        bool copies = false;
    };
    std::vector<DeferredShapes> deferred;
    /// The layers that layers of the composition being written hang from, hidden ones too.
    std::set<model::Layer*> named_parents;
    /// The layers, and groups written as layers, whose content is being converted, outermost first.
    std::vector<model::Group*> enclosing;
    /// Precompositions made by convert_whole_layer(), listed after the document's own.
    QCborArray made_assets;
    int next_index = 0;
    /// Set in the states that write parts of a list on other threads, which write theirs here.
    bool writes_part = false;
    /// What holds_layers() found, by group.
    std::unordered_map<const model::Group*, bool> holders;
    /// Set while outlines are copied for the stylers of a layer below: stylers, images and
    /// precomposition layers are left out, and so are identifiers, which the originals keep.
    bool copying_outlines = false;
};

} // namespace orvanth::io::lottie::detail
