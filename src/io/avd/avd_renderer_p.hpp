#pragma once

#include <QSet>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "io/avd/avd_element.hpp"
#include "io/avd/avd_renderer.hpp"
#include "io/sampling_budget.hpp"
#include "model/animation/keyframe_transition.hpp"

namespace orvanth::model {
class AnimatableBase;
class DocumentNode;
class Fill;
class Gradient;
class Group;
class Layer;
class ShapeElement;
class Stroke;
class Styler;
class Transform;
class Trim;
template<class T>
class AnimatedProperty;
} // namespace orvanth::model

namespace orvanth::io::avd {

class TextWriter;

class AvdRenderer::Private
{
public:
    /// Attribute name (without "android:") and value text.
    using Pairs = std::vector<std::pair<QString, QString>>;
    /// The attribute values of an element at a frame.
    using Converter = std::function<Pairs(double time)>;

    struct Keyframe
    {
        QString value;
        /// Easing towards the next keyframe.
        model::KeyframeTransition transition;
    };

    /// The recorded keyframes of one named element, written as one `target`.
    class AnimationHelper
    {
    public:
        AnimationHelper(Private* owner, QString name) : owner(owner), name(std::move(name)) {}

        /**
         * Writes the converter's attributes at the static time and records them at the joined
         * keyframes of @p properties; with @p every_frame also at each frame in between, for
         * values that do not move in straight lines between keyframes (a path under a turning
         * transform).
         */
        void render_properties(Element& element, std::vector<const model::AnimatableBase*> properties,
                               const Converter& converter, bool every_frame = false);
        /// Values that change at the given frames and hold in between; the first is the static one.
        void render_steps(Element& element, const std::vector<std::pair<double, Pairs>>& steps);
        /**
         * The curved stretches of @p position, moved by @p anchor, as paths that translateX and
         * translateY follow; their keyframes are recorded by render_properties().
         */
        void render_motion(const model::AnimatedProperty<QPointF>& position, const QPointF& anchor);
        /// Writes the `target` of the recorded keyframes.
        void write_object_animators(TextWriter& writer) const;
        bool empty() const { return attributes.empty(); }

    private:
        Element object_animator(const QString& attribute, double time_a, const Keyframe& a, double time_b,
                                const Keyframe& b) const;
        /// An animator that moves translateX and translateY along @p path, eased as @p a says.
        Element path_animator(double time_a, const Keyframe& a, double time_b, const QString& path) const;

        Private* owner;
        QString name;
        /// Attribute name to keyframes by frame.
        std::map<QString, std::map<double, Keyframe>> attributes;
        /// Curved stretches of the translation: start frame to end frame and path data.
        std::map<double, std::pair<double, QString>> motion;
    };

    explicit Private(app::log::MessageCallback on_warning) : on_warning(std::move(on_warning)) {}

    void render(model::Composition* composition);
    /// Writes a `target` for each animated element.
    void write_targets(TextWriter& writer) const;
    QString unique_name(model::DocumentNode* node, bool add_suffix);
    void render_element(model::ShapeElement* element, Element& parent);
    void render_layer(model::Layer* layer, Element& parent);
    Element& render_layer_parents(model::Layer* layer, Element& parent);
    Element& render_layer_range(model::Layer* layer, Element& parent);
    /// The alpha of a fill or stroke with the opacity of the groups around it.
    void render_alpha(const QString& attribute, model::AnimatedProperty<float>* opacity, const QString& name,
                      Element& path);
    Element& render_group(model::Group* group, Element& parent, bool skip_first = false);
    /// Paths for the fills and strokes of @p group that paint the groups after them.
    void render_reaching_styles(model::Group* group, Element& g, int first);
    /// None when @p element cannot be a clip path.
    std::unique_ptr<Element> render_clip_path(model::ShapeElement* element);
    void render_transform(model::Transform* transform, Element& element, const QString& name);
    void render_shapes(const std::vector<model::ShapeElement*>& shapes, const QString& name, Element& parent,
                       model::Fill* fill, model::Stroke* stroke, model::Trim* trim);
    void render_shapes_to_path_data(const std::vector<model::ShapeElement*>& shapes, const QString& name,
                                    Element& element);
    void render_fill(model::Fill* fill, const QString& name, Element& path);
    void render_stroke(model::Stroke* stroke, const QString& name, Element& path);
    void render_trim(model::Trim* trim, const QString& name, Element& path);
    void render_styler_color(model::Styler* styler, const QString& name, const QString& attribute, Element& path);
    void render_gradient(const QString& attribute, model::Gradient* gradient, Element& path);
    static QString render_color(const QColor& color);
    static QString num(double value);
    AnimationHelper& animator(const QString& name);
    /**
     * Takes @p characters of the text that values sampled on every frame may still add to the
     * file; false, warning once, when they are not left. A small file could otherwise ask for
     * without end: a path of thousands of points bent on every one of hours of frames.
     */
    bool take_sampled_text(double characters);
    void warning(const QString& text) const;

    /// Frames per second; animators are written only when it is above 0.
    double fps = 60;
    /// The frame static attributes are taken at: the start of the composition's animation.
    double static_time = 0;
    /// The end of the composition's animation.
    double end_time = 0;
    /// The groups being written whose opacity is not always 1, outermost first.
    std::vector<const model::Group*> faded_groups;
    /// The moving gradients already said to be written still.
    std::set<const model::Gradient*> warned_gradients;
    /// Text that sampling on every frame may still add to the file, in characters.
    SamplingBudget sampled_text{32e6};
    unsigned name_counter = 0;
    Element vector{QStringLiteral("vector")};
    std::map<QString, AnimationHelper> helpers;
    app::log::MessageCallback on_warning;
    QSet<QString> used_names;
};

} // namespace orvanth::io::avd
