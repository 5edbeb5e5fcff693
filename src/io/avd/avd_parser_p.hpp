#pragma once

#include <QColor>
#include <QDir>
#include <QDomElement>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "io/avd/avd_parser.hpp"
#include "io/svg/detail/parser_base.hpp"
#include "model/animation/keyframe_transition.hpp"

namespace orvanth::model {
class DocumentNode;
class Gradient;
class Group;
class NamedColor;
class Styler;
class Transform;
} // namespace orvanth::model

namespace orvanth::io::avd {

class AvdParser::Private : public svg::detail::SvgParserPrivate
{
public:
    using Style = svg::detail::Style;

    /// A resource file's root element, or an inline `aapt:attr` element.
    struct Resource
    {
        QDomElement element;
        model::Gradient* gradient_asset = nullptr;
    };

    /**
     * The keyframes of one named element. A name that is not animated joins with the
     * element's static attribute, so animating translateX alone still moves the group.
     */
    class AnimatedProperties : public svg::detail::AnimateParser::AnimatedProperties
    {
    public:
        bool prepare_joined(std::vector<io::detail::JoinedProperty>& props) const override;

        /// The element's static value of a numeric attribute, with Android's defaults.
        std::function<double(const QString&)> static_value;
        /// Whether keyframes that stand for "the value when the animator starts" are filled in.
        bool resolved = false;
    };

    /// Deeper group or animator-set nesting is skipped: hostile files must not exhaust the stack.
    static constexpr int max_depth = 128;
    /// Most keyframes given again to the elements that share a target's name with an earlier one.
    static constexpr long long max_shared_keyframes = 100'000;

    Private(model::Document* document, const app::log::MessageCallback& on_warning, ImportExport* io,
            QSize forced_size, double default_time, std::optional<QDir> resource_dir);

    // Base steps
    void on_parse_prepare(const QDomElement& root) override;
    QSizeF get_size(const QDomElement& root) override;
    void parse_shape(const ParseFuncArgs& args) override;
    void on_parse(const QDomElement& root) override;
    QString length_text(const QString& text) const override { return resolve_value(text); }

    // Structure, shapes and transforms
    void parse_vector(const ParseFuncArgs& args);
    void parseshape_group(const ParseFuncArgs& args);
    void parseshape_path(const ParseFuncArgs& args);
    std::unique_ptr<model::Group> parse_clip(const QDomElement& element);
    /// Path data read as Android reads it.
    static math::bezier::MultiBezier path_bezier(const QString& data);
    void set_name(model::DocumentNode* node, const QDomElement& element);
    void parse_transform(model::Transform* transform, const ParseFuncArgs& args);
    AnimatedProperties& get_animations(const QDomElement& element);
    void add_shapes(const ParseFuncArgs& args, ShapeCollection&& shapes);
    /// The static numeric value of @p name on @p element, as parse_transform and the styles read it.
    double static_number(const QDomElement& element, const QString& name) const;

    // Styles, resources, gradients and colours
    Style parse_style(const QDomElement& element, const Style& parent_style);
    QString add_as_resource(const QDomElement& element);
    Resource* get_resource(const QString& id);
    void add_style_shapes(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style);
    void add_fill(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style);
    void add_stroke(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style);
    void add_trim(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style);
    void set_styler_style(model::Styler* styler, const QString& color);
    model::Gradient* parse_gradient(Resource& resource);
    model::NamedColor* color_from_theme(const QString& color);
    static QColor parse_color(const QString& color);
    /// A colour text that may also name a colour resource (a file of the res/ tree or a values entry).
    QColor resolve_color(const QString& color, int depth = 0);
    /// A factor or fraction, which may be a percentage or name a values entry.
    double percent(const QString& text) const;
    /// The text of the entry @p name of kind @p tag in the values folders; a null text when there is none.
    QString values_entry(const QString& tag, const QString& name) const;
    /**
     * The text a value reference stands for: an entry of the values folders ("@integer/x",
     * "@dimen/x", "@fraction/x") or one of Android's own integers. Text that is no reference
     * comes back as it is; a reference that cannot be resolved gives a warning and a null text.
     */
    QString resolve_value(const QString& text) const;
    /// The element's "pathData", resolving a string resource.
    QString path_data(const QDomElement& element);

    // Targets and object animators
    /// Reads an animator tree (sets and objectAnimators) starting at @p base_ms; returns where it ends.
    double parse_animation_tree(AnimatedProperties& props, const QDomElement& element, double base_ms, int depth);
    /// Reads one animator starting at @p base_ms; returns where it ends.
    double parse_animator(AnimatedProperties& props, const QDomElement& animator, double base_ms);
    /// An animator's "startOffset" or "duration" in milliseconds, with Android's defaults.
    double animator_ms(const QDomElement& animator, const QString& name);
    /// The properties an animator moves along its "pathData", its "propertyXName" and "propertyYName".
    void parse_path_motion(AnimatedProperties& props, const QDomElement& animator, double start, double end,
                           const model::KeyframeTransition& transition);
    void parse_animated_prop(io::detail::AnimatedProperty& prop, const QString& name, const QDomElement& element,
                             double start, double end, const model::KeyframeTransition& transition);
    io::detail::ValueVariant parse_animated_value(const QString& text, io::detail::ValueVariant::Type type);
    /// The easing an element asks for, by its "interpolator" attribute or an inline interpolator.
    model::KeyframeTransition element_interpolator(const QDomElement& element);
    model::KeyframeTransition interpolator(const QString& reference);
    model::KeyframeTransition interpolator_element(const QDomElement& element);
    /// Fills in the keyframes of animators that have no "valueFrom" from the value before them.
    void resolve_current_values(AnimatedProperties& props, const QDomElement& element);

    std::optional<QDir> resource_dir;
    /// The res/ folder the resource folders (drawable, anim, color...) are found in.
    std::optional<QDir> res_root;
    std::map<QString, Resource> resources;
    int internal_resource_count = 0;
    std::map<QString, model::NamedColor*> palette;
    std::map<QString, AnimatedProperties> animations;
    long long shared_keyframes_left = max_shared_keyframes;
    /// Current group nesting while the drawing is read.
    int depth = 0;
};

} // namespace orvanth::io::avd
