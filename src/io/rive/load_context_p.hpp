#pragma once

// The building of a document from the records of a file, shared by the shape and
// animation halves of the import. Not part of the format's interface.

#include <QPointer>
#include <QRectF>
#include <QTransform>
#include <QVector2D>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "io/animated_properties.hpp"
#include "io/rive/rive_object.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"

namespace orvanth::model {
class Composition;
class Document;
class DocumentNode;
class Gradient;
class Group;
class Layer;
class Path;
class ShapeElement;
class Styler;
class Transform;
class Trim;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::rive::detail {

/// The keyframes of one object by property name, able to stand in the static value
/// of the names that are not animated while several names are joined.
class ObjectAnimations : public io::detail::AnimatedProperties
{
public:
    /// The value of @p name when it does not change: its one keyframe, or the held value.
    double static_number(const QString& name, float fallback) const;
    QColor static_color(const QString& name, const QColor& fallback) const;
    /// The value of @p name at @p time, between its keys.
    double number_at(const QString& name, double time, float fallback) const;

    bool prepare_joined(std::vector<io::detail::JoinedProperty>& props) const override;

    const Object* object = nullptr;
    /// The fallback of each name, for names the object does not hold.
    mutable std::map<QString, float> fallbacks;
};

/// Rounds the corners of @p bezier that have a radius: each becomes two points on its edges
/// joined by a circular arc, the edges giving up at most half their length to it.
math::bezier::Bezier rounded_corners(const math::bezier::Bezier& bezier, const std::vector<double>& radii);

/// The bone whose tip a bone starts at; null for a root bone and for anything else.
const Object* parent_bone(const Object* object);

/**
 * The transform from the space of a component's children to its parent's, from its numbers
 * as @p number(object, name, fallback) gives them; none for what is no transform component.
 */
template<class Number>
QTransform component_transform(const Object* object, const Number& number)
{
    if ( object->type_id() == TypeId::Artboard || !object->type()->inherits(TypeId::TransformComponent) )
        return QTransform();
    QTransform transform;
    if ( const Object* parent = parent_bone(object) )
        transform.translate(number(parent, QStringLiteral("length"), 0), 0);
    else
        transform.translate(number(object, QStringLiteral("x"), 0), number(object, QStringLiteral("y"), 0));
    transform.rotateRadians(number(object, QStringLiteral("rotation"), 0));
    transform.scale(number(object, QStringLiteral("scaleX"), 1), number(object, QStringLiteral("scaleY"), 1));
    return transform;
}

/// Chains of parents and targets deeper than this are damage, not drawings: a file may loop them.
constexpr int max_chain = 256;

/**
 * The transform from the space of a component's children to its artboard's, through its
 * parents' transforms, from their numbers as @p number(object, name, fallback) gives them.
 */
template<class Number>
QTransform component_world(const Object* object, const Number& number)
{
    QTransform world;
    for ( int depth = 0; object && depth < max_chain; depth++, object = object->parent )
        world = world * component_transform(object, number);
    return world;
}

struct Artboard
{
    const Object* object = nullptr;
    /// The records that take ids inside the artboard, by id; the artboard is 0.
    std::vector<Object*> ids;
    /// The imported animation's length and rate; 0 when there is none.
    quint64 duration = 0;
    quint64 fps = 0;
    /// Where its work area starts, when it plays one: it plays from there, not from 0.
    quint64 work_start = 0;
    quint64 last_keyframe = 0;
    /// Linear animations met so far; only the first one is imported.
    int animation_count = 0;
    model::Composition* composition = nullptr;
    double width = 0;
    double height = 0;
    /// The artboards it shows through nested artboards that were accepted.
    std::vector<std::size_t> shows;
    /// The layer of each of those nested artboards, in the same order.
    std::vector<QPointer<model::PreCompLayer>> nested_layers;
};

/// The local transform a node's constraints give it at frames from 0 on, one frame apart.
struct BakedTransform
{
    std::vector<double> frames;
    std::vector<QPointF> position;
    /// Degrees, unwrapped from frame to frame.
    std::vector<double> rotation;
    std::vector<QVector2D> scale;
    /// Which of them the constraints change; the others keep the node's own values and keys.
    bool position_baked = false;
    bool rotation_baked = false;
    bool scale_baked = false;
};

struct Asset
{
    const Object* object = nullptr;
    model::DocumentNode* node = nullptr;
};

class LoadContext
{
public:
    LoadContext(model::Document* document, ImportExport* format, std::vector<Object> objects);

    void load();

private:
    /// Before pass one: each artboard's ids, so that an id may name a later record.
    void number_objects();
    // Pass one: links of parents, assets and animations.
    void link_object(Object& object);
    void link_animation(Object& object);
    // Pass two: one composition per artboard.
    void load_artboard(Artboard& artboard);

    /// Paints go to @p paints when given, else to @p list with the other shapes.
    void add_shapes(const Object* parent, model::ShapeListProperty& list, int depth,
                    model::ShapeListProperty* paints = nullptr);
    std::unique_ptr<model::ShapeElement> load_shape(const Object* object, int depth);
    /// What a stroke's thickness is multiplied by in the space of its shape.
    double stroke_width_factor(const Object* stroke) const;
    /// The trim path of a stroke; null when it has none.
    static const Object* trim_of(const Object* stroke);
    /// Drawables of @p parent to @p list, last first, and paints to @p paints, leaving out @p skipped.
    void add_children(const Object* parent, model::ShapeListProperty& list, model::ShapeListProperty& paints,
                      int depth, const std::vector<const Object*>& skipped);
    std::unique_ptr<model::Trim> load_trim(const Object* object);
    void load_shape_group(const Object* object, model::Group* group, const ObjectAnimations& animations,
                          int depth, const QRectF* box = nullptr);
    void load_transform(const Object* object, model::Transform* transform, const ObjectAnimations& animations,
                        const QRectF& box);
    std::unique_ptr<model::Group> load_polygon(const Object* object, const ObjectAnimations& animations,
                                               model::PolyStar::StarType type, int depth);
    std::unique_ptr<model::Group> load_points_path(const Object* object, const ObjectAnimations& animations);
    /// The keyframes of a points path's vertices, and every time at which any of them has one.
    struct PathVertices
    {
        std::vector<ObjectAnimations> animations;
        std::set<double> times;
    };
    PathVertices load_vertices(const Object* path) const;
    /// The shape of a points path at @p time, or its static shape without one.
    static math::bezier::Bezier vertices_shape(const std::vector<ObjectAnimations>& vertices, bool closed,
                                               std::optional<double> time);
    /// The points of a points path before its corners are rounded, with the vertex and radius of each.
    struct VertexPoints
    {
        math::bezier::Bezier bezier;
        std::vector<const Object*> vertices;
        std::vector<double> radii;
    };
    static VertexPoints vertex_points(const std::vector<ObjectAnimations>& vertices, bool closed,
                                      std::optional<double> time);
    /// The skin that deforms a points path by its bones; null when it has none.
    static const Object* skin_of(const Object* path);
    /**
     * Sets the shape of a skinned path, in the path's own space carried by @p after: its first
     * frame, and a key on each frame where it changes.
     */
    void load_skinned_shape(const Object* path, const Object* skin, const PathVertices& vertices,
                            model::Path* shape, const QTransform& after = QTransform()) const;
    /// The deformation of one skinned path through time.
    class Skinning;
    /// The animations of components, and where they carry their children at a time.
    class Motion;
    /**
     * Keys @p shape with @p shapes at @p times, each running straight to the next, leaving out
     * the keys that the straight run between their neighbours shows anyway; none when it holds.
     */
    static void key_shapes(model::Path* shape, const std::vector<double>& times,
                           const std::vector<math::bezier::Bezier>& shapes);
    /// The first and the last frame the artboard being built plays, as its composition shows them.
    std::pair<double, double> played_frames() const;
    /// The frames from @p from to @p to, one by one when @p by_frame, else the @p key_times among them.
    static std::vector<double> baked_times(double from, double to, const std::set<double>& key_times, bool by_frame);
    /// The shape an unskinned points path built by load_points_path() shows at time 0, without building it.
    math::bezier::Bezier points_path_outline(const Object* path) const;
    void load_styler(const Object* object, model::Styler* styler, const ObjectAnimations& animations);
    /// The paint's opacity, and its gradient's, which multiplies it.
    void load_paint_opacity(const Object* object, model::Styler* styler, const ObjectAnimations& animations);
    model::Gradient* load_gradient(const Object* object, int type);
    std::unique_ptr<model::ShapeElement> load_nested_artboard(const Object* object, const ObjectAnimations& animations);
    std::unique_ptr<model::ShapeElement> load_image(const Object* object, const ObjectAnimations& animations);

    /// Clips @p layer, made of @p object, by the first visible clipping shape among its children.
    void load_clipping(const Object* object, model::Layer* layer);
    /// Adds the outlines of the paths under @p source to @p mask, carried into @p target's space as both move.
    void add_clip_outlines(const Object* source, const Object* target, model::Group* mask, Motion& motion, int depth);
    /// Finds where draw rules move the drawables of @p artboard, before its shapes are built.
    void sort_draw_rules(const Artboard& artboard);
    /// The draw target id of @p rules at @p frame, its keys taken into account.
    quint64 draw_target_id(const Object* rules, quint64 frame) const;
    /// Builds @p drawable, moved next to @p next_to, in the space of the latter's parent.
    std::unique_ptr<model::ShapeElement> load_moved(const Object* drawable, const Object* next_to, int depth);
    /// The name, opacity and transform of @p object on @p group, without its children.
    void load_placement(const Object* object, model::Group* group);
    /// The transform from the composition's space to that of @p parent's children;
    /// none when the model's transform cannot hold it.
    std::optional<QTransform> space_of(const Object* parent) const;
    const Object* parent_of(const Object* object) const;
    /// Whether the drawable is built with its artboard: every parent up to it builds its children.
    bool reaches_artboard(const Object* drawable) const;
    /// The static transform from the object's space to its artboard's.
    QTransform world_transform(const Object* object) const;

    /// Works out what the constraints of @p artboard do to its nodes, before its shapes are built.
    void bake_constraints(const Artboard& artboard);
    /// Sets what constraints change of the transform of @p object; false when they change nothing.
    bool apply_baked(const Object* object, model::Transform* transform, const QPointF& shift) const;
    /// The world of @p object at @p time with the constraints of its artboard applied; none
    /// when the artboard has no constraints.
    std::optional<QTransform> posed_world(const Object* object, double time) const;
    /// Whether constraints may move @p object itself (not counting its parents).
    bool posed_by_constraints(const Object* object) const;
    /// Whether constraints may move @p object or a parent of it.
    bool chain_posed(const Object* object) const;
    /// Sets the scale the constraints give @p object, times @p factor, when they change it.
    void apply_baked_scale(const Object* object, model::Transform* transform, const QVector2D& factor) const;

    ObjectAnimations load_animations(const Object* object) const;
    /// The easing from a keyframe to the next, by its interpolation kind and curve.
    model::KeyframeTransition transition(const Object* keyframe) const;
    /// The frames the artboard plays: its animation's length, else up to its last key; one for a still.
    static float length(const Artboard& artboard);
    /// Whether the artboard at @p from reaches the one at @p to through accepted nested artboards.
    bool shows(std::size_t from, std::size_t to) const;
    /// Leaves out the nested artboards, and the artboards of the main composition, that would
    /// make one composition draw more artboards than is sane.
    void limit_nested_copies();

    void warning(const QString& text) const;

    model::Document* document;
    ImportExport* format;
    std::vector<Object> objects;
    std::vector<Artboard> artboards;
    std::vector<Asset> assets;
    Artboard* current_artboard = nullptr;
    /// The entry of the next artboard met in pass one.
    std::size_t next_artboard = 0;
    /// The artboard whose shapes are being built in pass two.
    std::size_t building_artboard = 0;
    Object* current_keyed_object = nullptr;
    PropertyAnimation* current_keyed_property = nullptr;
    /// Set while the records of an animation that is not imported go by.
    bool skipping_animation = false;
    /// Set once the file's keyed draw order has been reported.
    mutable bool draw_order_keys_told = false;
    model::Composition* main_composition = nullptr;
    /// Drawables that draw rules move, and the ones they go above or below, topmost first.
    std::set<const Object*> moved_drawables;
    std::map<const Object*, std::vector<const Object*>> drawn_above;
    std::map<const Object*, std::vector<const Object*>> drawn_below;
    /// Where the origin of the artboard being built lies in its rectangle.
    QPointF artboard_origin;
    /// Vertices the skins of the file may still deform frame by frame: file input must not
    /// decide how long the import takes. Past it, skinned shapes take keys at their key times.
    mutable double skin_vertex_frames_left = 2e7;
    /// Likewise the clip outline points the file's moving clips may still take frame by frame.
    mutable double clip_point_frames_left = 2e7;
    /// What constraints do to the nodes of the artboard being built, and how they pose it.
    std::map<const Object*, BakedTransform> baked_transforms;
    class Poser;
    /// Complete only where it is made: a shared pointer can be dropped where it is not.
    std::shared_ptr<Poser> poser;
    /// The motion of the file's components, shared by the clips that follow them.
    std::shared_ptr<Motion> clip_motion;
    /// Set while warnings already given would be given again.
    mutable bool quiet = false;
};

class LoadContext::Motion
{
public:
    explicit Motion(const LoadContext& context) : context(context) {}

    const ObjectAnimations& animations_of(const Object* object);
    /// The transform from the space of @p object's children to its artboard's at @p time.
    QTransform world_at(const Object* object, double time);
    /// The transform from the space of @p object's children to that of @p ancestor's at @p time,
    /// from their own numbers (constraints left out).
    QTransform chain_at(const Object* object, const Object* ancestor, double time);
    /// Adds to @p times every time at which @p object or a parent of it below @p ancestor has a key
    /// that moves what it holds.
    void add_key_times(const Object* object, std::set<double>& times, const Object* ancestor = nullptr);
    /// Adds to @p times the times of the keys of @p names of @p object.
    void add_own_key_times(const Object* object, const std::vector<QString>& names, std::set<double>& times);

private:
    const LoadContext& context;
    std::map<const Object*, ObjectAnimations> animations;
};

} // namespace orvanth::io::rive::detail
