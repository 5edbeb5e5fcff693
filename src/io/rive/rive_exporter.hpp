#pragma once

#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "io/rive/rive_object.hpp"
#include "io/sampling_budget.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "io/rive/rive_serializer.hpp"
#include "io/rive/type_system.hpp"

#include <QColor>
#include <QGradient>

class QIODevice;

namespace orvanth::model {
class AnimatableBase;
class Bitmap;
class Composition;
class DocumentNode;
class Ellipse;
class Group;
class Layer;
class Object;
class Image;
class Path;
class PathModifier;
class PolyStar;
class PreCompLayer;
class Rect;
class Repeater;
class ShapeElement;
class Styler;
class TextShape;
class Transform;
class Trim;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::rive {

namespace detail {
/// The converter of values that pass unchanged.
QVariant noop(const QVariant& value, double time);
} // namespace detail

/**
 * Writes a document as a file: the prologue when created, then each bitmap handed to
 * write_bitmap() and each composition handed to write_composition(), in that order.
 */
class RiveExporter
{
public:
    /// Turns a model value at a time (frames) into the value of a Rive property.
    using Converter = std::function<QVariant(const QVariant& value, double time)>;

    RiveExporter(QIODevice* device, ImportExport* format);
    ~RiveExporter();

    void write_bitmap(model::Bitmap* bitmap);
    void write_composition(model::Composition* composition, const QSizeF& size);

    /// Whether every byte reached the device.
    bool failed() const { return serializer.failed(); }

private:
    Object make_object(TypeId type);
    bool write_object(TypeId type, const QMap<QString, QVariant>& properties);
    Object shape_object(TypeId type, model::DocumentNode* node, quint64 parent_id);
    void write_shape(model::ShapeElement* shape, quint64 parent_id);
    void write_children(model::Group* group, quint64 id);
    /// The children of @p group from @p from up to @p to, under the Rive node @p id.
    void write_range(model::Group* group, int from, int to, quint64 id);
    /// The copies @p repeater makes of the elements after it in @p group up to @p to, under @p id.
    void write_repeater(model::Repeater* repeater, model::Group* group, int to, quint64 id);
    /// The opacity of copy @p copy of @p repeater on @p object, the Rive node @p id, keyed where it changes.
    void write_copy_opacity(Object& object, model::Repeater* repeater, int copy, quint64 id);
    static bool has_paints(model::Group* group);
    /// Whether the stylers of @p group paint different elements.
    static bool paints_differ(model::Group* group);
    void write_split_paints(model::Group* group, quint64 id);
    /// The children of @p group in an outline copy: the shapes a style of the model collects.
    void write_outline_children(model::Group* group, quint64 id);
    /// A shape painting, as @p styler does, the groups with paints of their own that it reaches.
    void write_reaching_paint(model::Styler* styler, quint64 id);
    /// How many outlines the shapes of @p group draw, counting what is not a plain shape as two.
    static int outline_count(model::Group* group);
    /// A hidden node under @p id to write an inverted @p mask in, with what inverts it; returns its id.
    quint64 write_inverting_frame(model::ShapeElement* mask, quint64 id);
    /**
     * Clips the drawables of @p layer, the Rive node @p id, by @p source, the node of its mask
     * written hidden before (or of the inverting frame around it), or says why it cannot.
     */
    void write_clip(model::Layer* layer, model::ShapeElement* mask, std::optional<quint64> source,
                    bool inverted, quint64 id);
    void write_group(Object& object, model::Group* group, quint64 id);
    /// Writes a node per layer that @p layer follows as its parent, outermost first; returns the innermost's id.
    quint64 write_parent_chain(model::Layer* layer, quint64 parent_id);
    /**
     * A Rive shape object is a node of its own: a model group that holds nothing but one
     * such shape is written as that object, with the group's transform as its own.
     */
    model::ShapeElement* sole_shape(model::Group* group);
    /**
     * The modifiers that rewrite the outline of @p shape, nearest first: every one before it
     * in its list and in the lists of the groups around it, up to its layer. Trims are left
     * out: Rive trims strokes itself.
     */
    std::vector<model::PathModifier*> rewriting_modifiers(const model::ShapeElement* shape);
    /// The outline @p modifiers make of @p shape, as a path or a group of paths, keyed when it moves.
    model::ShapeElement* rewritten_outline(const model::ShapeElement* shape,
                                           const std::vector<model::PathModifier*>& modifiers);
    /// The glyphs of @p text as a group of paths, kept while the export runs.
    model::Group* text_outline(model::TextShape* text);
    /// Keeps @p converted, an element made for writing, while the export runs.
    model::ShapeElement* keep(std::unique_ptr<model::ShapeElement> converted);
    /// The place of a shape: its group's transform when it stands for @p wrapper, else its own position.
    void write_shape_place(Object& object, const model::AnimatableBase* position, model::Group* wrapper,
                           quint64 id);
    void write_rect(model::Rect* rect, quint64 id, quint64 parent_id, model::Group* wrapper = nullptr);
    void write_ellipse(model::Ellipse* ellipse, quint64 id, quint64 parent_id, model::Group* wrapper = nullptr);
    void write_polystar(model::PolyStar* star, quint64 id, quint64 parent_id, model::Group* wrapper = nullptr);
    void write_path(model::Path* path, quint64 id, quint64 parent_id, model::Group* wrapper = nullptr);
    void write_precomp_layer(model::PreCompLayer* layer, quint64 id, quint64 parent_id);
    /// Plays the artboard of @p shown inside the nested artboard @p nested_id at the layer's time.
    void write_nested_time(model::PreCompLayer* layer, model::Composition* shown, quint64 nested_id);
    void write_image(model::Image* image, quint64 id, quint64 parent_id);
    void write_styler(model::Styler* styler, quint64 parent_id);
    /// The trim that cuts what @p styler paints, if any.
    static model::Trim* trim_of(model::Styler* styler);
    /// The trim that cuts all the paths of @p elements: the first shown, or one in the one group shown.
    static model::Trim* trim_cutting_all(const std::vector<model::ShapeElement*>& elements);
    /// A stroke's trim: Rive trims a stroke by a child of it.
    void write_trim(model::Trim* trim, quint64 parent_id);
    /// The stops of a gradient, with their keys when they are animated.
    void write_gradient_stops(const model::AnimatedProperty<QGradientStops>& colors, quint64 gradient_id);
    void write_solid_color(Object& object, const model::AnimatedProperty<QColor>& color,
                           const model::AnimatedProperty<float>& opacity, quint64 id);
    /// @p centre is where the Rive type draws its origin, in the model's local coordinates.
    void write_transform(Object& object, model::Transform* transform, quint64 id, const QPointF& centre,
                         bool auto_orient = false);
    static bool uniform_scale(const model::AnimatedProperty<QVector2D>& scale);
    /// The rotation of a node turned along its motion path, with a uniform scale.
    void write_oriented_rotation(Object& object, model::Transform* transform, quint64 id);

    void write_property(Object& object, const QString& name, const model::AnimatableBase& property,
                        quint64 object_id, const Converter& converter);
    void write_position(Object& object, const model::AnimatableBase& position, quint64 object_id);
    /// A key of a Rive property: its time (model frames), value and easing up to the next key.
    struct Key
    {
        double time;
        QVariant value;
        model::KeyframeTransition transition = {};
    };
    /// Keyframes of @p property as Rive keys: frames counted from the animation's start, whole and
    /// distinct. Holds and straight keys are written as such, other easings along a curve object.
    void write_keyframes(quint64 object_id, const Property* property, std::vector<Key> keys);
    /// The index of the artboard's curve object for @p transition, added when it is new.
    std::size_t easing_index(const model::KeyframeTransition& transition);
    /// Rive has no layer range: a layer shown for part of the composition is keyed to hide outside it.
    void write_layer_range(Object& object, model::Layer* layer, quint64 id);
    /// A frame of the model as a Rive frame; negative for a time that has none.
    qint64 rive_frame(double time) const;

    /**
     * Takes @p count keys from those the export may still add on whole frames beyond a file's
     * own keys (curves, fades, turns); false, warning once, when they are not left. A small
     * file could otherwise ask for without end: ten thousand copies each faded on ten
     * thousand frames.
     */
    bool take_sampled_keys(double count);
    /// The stretches of @p property keyed on every frame (its curves), when the keys are left.
    std::vector<std::pair<double, double>> sampled_curves(const model::AnimatableBase& property);

    void warning(const QString& text) const;
    void error(const QString& text) const;

    quint64 next_asset = 0;
    quint64 next_artboard = 0;
    quint64 next_id = 0;
    /// How many hidden groups enclose the shape being written: their drawables are flagged hidden.
    int hidden_depth = 0;
    /// How many outline copies enclose the shape being written: only groups and paths are written.
    int outline_depth = 0;
    /// How many copies the repeaters around the shape being written make together.
    int repeated_copies = 1;
    /// Keys that whole-frame sampling may still add to the file.
    SamplingBudget sampled_keys;
    std::unordered_map<const model::DocumentNode*, quint64> object_ids;
    /// The shown modifiers that rewrite outlines in the shape list of each group or composition, by position.
    std::unordered_map<const model::Object*, std::vector<model::PathModifier*>> list_modifiers;
    /// Elements converted for writing; they live as long as the export, so no other node takes their addresses.
    std::vector<std::unique_ptr<model::ShapeElement>> outlines;
    RiveSerializer serializer;
    ImportExport* format;
    /// A record of an animation; a key that eases along a curve has the index of its curve object.
    struct KeyedRecord
    {
        Object object;
        std::optional<std::size_t> easing;
    };
    /// Per object id, its keyed properties each followed by its keyframes; ordered for stable files.
    std::map<quint64, std::vector<KeyedRecord>> keyed_animations;
    /// The curves the artboard's keys ease along, x1 y1 x2 y2, as many as differ.
    std::vector<std::array<float, 4>> easings;
    TypeSystem types;
    /// The first frame of the composition being written, which Rive counts as frame 0.
    double first_frame = 0;
    double last_frame = 0;
};

} // namespace orvanth::io::rive
