#pragma once

#include <functional>
#include <unordered_map>
#include <map>
#include <set>
#include <vector>

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>
#include <QVariant>

#include "io/keyframe_splitter.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/animation/joined_animatable.hpp"
#include "model/assets/nested_draws.hpp"
#include "model/math/bezier/multi_bezier.hpp"
#include "model/math/bezier/point.hpp"

namespace orvanth::model {
class AnimatableBase;
class BrushStyle;
class Composition;
class DocumentNode;
class Document;
class Ellipse;
class Fill;
class Gradient;
class GradientColors;
class Group;
class Image;
class Layer;
class Modifier;
class NamedColor;
class PolyStar;
class PreCompLayer;
class Rect;
class Repeater;
class ShapeElement;
class Stroke;
class Styler;
class TextShape;
class Transform;
class VisualNode;
} // namespace orvanth::model

namespace orvanth::io::svg {

/// CSS property name to value text, written in key order.
using Style = std::map<QString, QString>;

class SvgRenderer::Private
{
public:
    /**
     * Collects the keyframes of one animated property (or of several attributes that
     * move together) and writes them as SMIL elements. Times are export times, already
     * mapped out of every precomposition being written.
     */
    class AnimationData
    {
    public:
        /// The attribute values at a time of the property's own (local) timeline.
        using Sampler = std::function<QStringList(double local_time)>;

        AnimationData(Private* parent, const QStringList& attributes, int keyframe_count, Sampler sampler = {});

        void add_keyframe(double time, const QStringList& values, const model::KeyframeTransition& transition);
        /// Writes the sampled value at each frame instead of the keys, for values that keys cannot carry.
        void sample_each_frame() { every_frame = true; }
        /// Whether the keys give way to a sample at each frame: keys added are then ignored.
        bool samples_frames() const { return sampler && (every_frame || remapped); }
        /// Appends one element named @p tag per attribute; nothing when no key was recorded.
        void add_dom(QDomElement& element, const char* tag, const QString& type = {});
        /**
         * Appends an "animateMotion" whose path visits @p nodes: each key's value is the index
         * of its node, a key repeating an index stays on that node.
         */
        void add_motion_dom(QDomElement& element, const std::vector<math::bezier::Point>& nodes, bool auto_orient);

        static QString key_spline(const model::KeyframeTransition& transition);

    private:
        struct Attribute
        {
            QString attribute;
            QStringList values;
        };

        /// Adds the key that ends the range; false when the last recorded key does instead.
        bool close_range();
        /// Replaces what was recorded with the sampled value at each frame of the range.
        void record_frames();
        /**
         * Replaces what was recorded with the sampled value at each of @p times, and 1; or,
         * where that takes more text than the file may still hold and not @p whatever_it_takes,
         * what share of them the text left would cover at the rate seen.
         */
        double record_times(const std::vector<double>& times, bool whatever_it_takes);
        void record(const QString& key_time, const QString& spline, const QStringList& values);
        QString time_text(double time) const;
        QStringList sample(double time) const;

        Private* parent;
        std::vector<Attribute> attributes;
        QStringList key_times;
        QStringList key_splines;
        Sampler sampler;
        double last = 0;
        bool hold = false;
        bool recorded = false;
        bool ended = false;
        bool every_frame = false;
        /// Whether a layer being written remaps time, whose keys have no place on the exported one.
        bool remapped = false;
        /// The latest keyframe before the start of the range, which the first key is cut from.
        bool has_before = false;
        double before_time = 0;
        model::KeyframeTransition before_transition;
        model::KeyframeTransition last_transition;
    };

    Private(AnimationType animated, CssFontType font_type);

    // Core
    QDomElement element(QDomNode parent, const char* tag);
    void write_style(QDomElement& element, const Style& style);
    void collect_defs(model::Composition* composition);
    QDomElement start_layer(QDomElement& parent, model::DocumentNode* node);
    void write_shape(QDomElement& parent, model::ShapeElement* shape, bool force_draw);
    void write_shape_list(QDomElement& parent, const std::vector<model::ShapeElement*>& shapes);
    /// The id of what @p node writes, unique in the file however many layers show its composition.
    QString id(model::DocumentNode* node) const;
    QString pretty_id(const QString& name, model::DocumentNode* node);
    /// A time of the innermost precomposition being written, as a time of the exported composition.
    /// Under remapped() it has no single answer: animations there are sampled instead.
    double map_time(double time) const;
    /// A time of the exported composition, as a time of the innermost precomposition being written.
    double unmap_time(double time) const;
    /**
     * Whether a layer being written remaps the time of what it shows: a time inside may be
     * shown at any number of export times, so keys there have no place of their own on the
     * exported timeline.
     */
    bool remapped() const;
    /// The first frame of the exported range and each whole frame after it inside the range.
    std::vector<double> frame_times() const;
    bool animating() const { return animated == AnimationType::SMIL; }
    /// The time static values are written at, on the timeline of the innermost precomposition.
    double local_time() const { return unmap_time(time); }

    // SMIL
    static QString value_text(const QVariant& value);
    void write_property(QDomElement& element, model::AnimatableBase* property, const QString& attribute);
    using PropertiesCallback = std::function<QStringList(const std::vector<QVariant>&)>;
    void write_properties(QDomElement& element, std::vector<const model::AnimatableBase*> properties,
                          const QStringList& attributes, const PropertiesCallback& callback);
    static QStringList callback_point(const std::vector<QVariant>& values);
    static QStringList callback_point_result(const QPointF& point);
    /// The keyframe times and mean easings of several properties together.
    static model::JoinAnimatables join_times(std::vector<const model::AnimatableBase*> properties);

    // Definitions and metadata
    /// Each writes a definition with the id @p ident.
    void write_named_color(QDomElement& defs, model::NamedColor* color, const QString& ident);
    void write_gradient_colors(QDomElement& defs, model::GradientColors* colors, const QString& ident);
    /// @p colors_id names the definition of the gradient's colours, if any.
    void write_gradient(QDomElement& defs, model::Gradient* gradient, const QString& ident, const QString& colors_id);
    /**
     * The id of the definition that paints with @p brush inside the precompositions being
     * written. A brush that moves is read at their time, which differs from the exported
     * composition's where they shift it: it gets a definition of its own for them.
     */
    QString brush_id(model::BrushStyle* brush);
    /// Whether the precompositions being written show another time than the exported composition's.
    bool shifts_time() const;
    void write_meta(model::Composition* composition);

    // Fonts and text
    void add_fonts(model::Document* document);
    void write_shape_text(QDomElement& parent, model::TextShape* text, Style style);

    // Shapes, groups and layers
    QDomElement start_group(QDomElement& parent, model::DocumentNode* node);
    void write_group_shape(QDomElement& parent, model::Group* group);
    QDomElement recurse_parents(QDomElement& parent, model::Layer* ancestor, model::Layer* layer);
    QDomElement start_layer_recurse_parents(QDomElement& parent, model::Layer* ancestor, model::Layer* layer);
    void write_layer_range(QDomElement& element, model::Layer* layer);
    /**
     * What @p state gives on each frame of the exported range (it is handed the time inside the
     * precompositions being written), as SMIL values and key times: one key where it changes.
     */
    void sample_steps(const std::function<QString(double)>& state, QStringList& values, QStringList& key_times) const;
    /// A discrete animation of @p attribute through @p values at @p key_times over the exported range.
    void write_steps(QDomElement& element, const QString& attribute, const QStringList& values,
                     const QStringList& key_times);
    void write_mask(QDomElement& element, model::Layer* layer);
    void write_visibility_attributes(QDomElement& element, model::VisualNode* node);
    void write_image(model::Image* image, QDomElement& parent);
    void write_precomp_layer(model::PreCompLayer* layer, QDomElement& parent);
    void write_shape_shape(QDomElement& parent, model::ShapeElement* shape, const Style& style);
    void write_shape_rect(QDomElement& parent, model::Rect* rect, const Style& style);
    void write_shape_ellipse(QDomElement& parent, model::Ellipse* ellipse, const Style& style);
    void write_shape_star(QDomElement& parent, model::PolyStar* star, const Style& style);
    QDomElement write_bezier(QDomElement& parent, model::ShapeElement* shape, const Style& style);
    /// A "path" of @p shapes at a time, animated over the keyframes of @p sources.
    QDomElement write_path(QDomElement& parent, const std::vector<model::ShapeElement*>& sources, const Style& style,
                           const std::function<math::bezier::MultiBezier(double)>& shapes);
    static void set_attribute(QDomElement& element, const QString& name, bool value);

    // Transforms
    void transform_to_attr(QDomElement& element, model::Transform* transform, bool auto_orient = false);
    QDomElement transform_property(QDomElement& element, const char* function, model::AnimatableBase* property,
                                   const std::function<QString(const QVariant&)>& format);
    QDomElement transform_position(QDomElement& element, model::Transform* transform, bool auto_orient);

    // Fill and stroke
    void write_fill(model::Fill* fill, QDomElement& parent);
    void write_stroke(model::Stroke* stroke, QDomElement& parent);
    QString styler_to_css(model::Styler* styler);
    QDomElement write_styler_shapes(QDomElement& parent, model::Styler* styler, const Style& style);
    void write_styler_attrs(QDomElement& element, model::Styler* styler, const QString& attribute);

    // Repeater
    void write_repeater(model::Repeater* repeater, QDomElement& parent, bool force_draw);
    void write_repeater_vis(QDomElement& element, model::Repeater* repeater, int copy, int copies);

    /// The precomposition layers being written, innermost last.
    std::vector<model::PreCompLayer*> precomps;
    /// Added to the ids of what a composition shown again holds, so that each showing has its own.
    QString id_suffix;
    /// How many times each composition has been shown so far, and how many showings there were in all.
    std::unordered_map<model::Composition*, int> composition_showings;
    int showings = 0;
    /// The compositions that precomposition layers wrote in this output, every copy counted.
    model::NestedDraws nested_draws;
    /// The modifiers that the shapes being written are painted through, innermost last; a layer
    /// starts without any, as it paints.
    std::vector<model::Modifier*> modifiers;
    QDomDocument dom;
    double fps = 60;
    double ip = 0;
    double op = 60;
    /// Current time of the exported composition.
    double time = 0;
    bool at_start = true;
    std::set<QString> used_ids;
    std::map<const model::DocumentNode*, QString> node_ids;
    /// The definitions brush_id() wrote for brushes under the precompositions that shift their time.
    std::map<std::pair<const model::BrushStyle*, std::vector<model::PreCompLayer*>>, QString> shifted_brush_ids;
    AnimationType animated;
    QDomElement svg;
    QDomElement defs;
    CssFontType font_type;
    /// Filter that paints content black with its own alpha, for inverted masks; made once.
    QString mask_invert_filter;
    /// Filter that inverts the colours of content, for inverted luma masks; made once.
    QString mask_invert_luma_filter;
    /**
     * Characters that values sampled on every frame may still add to the file, and that
     * sampling may still make, kept or not: a small file could otherwise ask for a long
     * path on each of hours of frames.
     */
    double kept_text_left;
    double sampled_text_left;
    /// Whether some animation was sampled on fewer frames than it has.
    bool sampled_sparsely = false;
};

/// A number as SVG text: six significant digits.
inline QString num(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace orvanth::io::svg
