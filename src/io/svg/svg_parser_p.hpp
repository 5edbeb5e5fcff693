#pragma once

#include <QDir>
#include <QHash>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTransform>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "io/svg/detail/css_style_block.hpp"
#include "io/svg/detail/element_range.hpp"
#include "io/svg/detail/parser_base.hpp"
#include "io/svg/svg_parser.hpp"
#include "io/text_budget.hpp"

namespace orvanth::model {
class Ellipse;
class Font;
class Gradient;
class Group;
class Styler;
class TextShape;
class Transform;
class VisualNode;
template<class T>
class AnimatedProperty;
} // namespace orvanth::model

namespace orvanth::io::svg {

/**
 * Appends a stop at @p offset to @p stops as SVG lays them out: within 0..1, never before an
 * earlier stop, and just after one at the same offset, which Qt would otherwise merge.
 */
void push_gradient_stop(QGradientStops& stops, double offset, const QColor& color);

class SvgParser::Private : public detail::SvgParserPrivate
{
public:
    using ParseFuncArgs = detail::SvgParserPrivate::ParseFuncArgs;
    using Style = detail::Style;
    using Handler = void (Private::*)(const ParseFuncArgs&);

    static const std::map<QString, Handler> shape_parsers;
    static const QRegularExpression transform_re;
    static const QRegularExpression url_re;
    /// What url_re finds in a text.
    struct UrlMatch
    {
        bool found = false;
        /// The "#id" the text refers to.
        QString reference;
        /// Just past the match and the spaces after it.
        qsizetype end = 0;
    };
    /// What url_re finds in @p text.
    static UrlMatch match_url(const QString& text);

    /// Deepest element nesting read; deeper content is skipped with a warning.
    static constexpr int max_depth = 256;
    /// Longest chain of `use` elements expanded inside each other.
    static constexpr int max_use_depth = 32;
    /// Elements that `use` expansions may add in one read, against reference bombs.
    static constexpr int max_use_elements = 30000;
    /// Most selector tests of a style sheet against the elements; past them, style sheets are ignored.
    static constexpr long long max_css_tests = 10'000'000;

    Private(model::Document* document, const app::log::MessageCallback& on_warning, ImportExport* importer,
            QSize forced_size, double default_time, GroupMode group_mode, const QDir& resource_path);

    // Document reader
    void on_parse_prepare(const QDomElement& root) override;
    QSizeF get_size(const QDomElement& root) override;
    void parse_shape(const ParseFuncArgs& args) override;
    void on_parse(const QDomElement& root) override;
    void parse_css();
    void parse_assets();
    void parse_metadata();
    /// The elements of tag @p tag in document order, as the preparing walk gathered them when it did.
    std::vector<QDomElement> dom_elements(const QString& tag) const;
    /// Tags whose elements the preparing walk gathers.
    static const std::vector<QString>& gathered_tags();
    /// Reads the children of the root element, releasing each subtree nothing can refer to once read.
    void parse_and_release_children(const ParseFuncArgs& args);
    /// Whether @p element or an element inside it has an id.
    static bool has_id_within(const QDomElement& element);
    /// Makes @p scale uniform as the element's "preserveAspectRatio" asks for a viewBox @p box
    /// shown in a viewport of size @p port; returns the alignment offset.
    QPointF fit_view_box(const QDomElement& element, const QSizeF& port, const QSizeF& box, QPointF& scale) const;

    // Element dispatch, groups and layers
    void parse_shape_impl(const ParseFuncArgs& args);
    void parseshape_g(const ParseFuncArgs& args);
    void parse_g_to_shape(const ParseFuncArgs& args);
    void parse_g_to_layer(const ParseFuncArgs& args);
    void parse_g_common(const ParseFuncArgs& args, model::Group* group, model::Transform* transform, Style& style);
    /// Keyframes on the opacity of @p group for the opacity animations of its element.
    void animate_opacity(model::Group* group, const detail::AnimateParser::AnimatedProperties& animations);
    void set_name(model::DocumentNode* node, const QDomElement& element);
    void parseshape_use(const ParseFuncArgs& args);
    /// The "#id" a `use` (or another linking element) points to, empty when it points to no
    /// element of this file.
    QString use_reference(const QDomElement& use) const;
    /// Whether the element's filter leaves nothing to draw: a missing filter or one without effects.
    bool filter_hides(const QDomElement& element);
    void parseshape_switch(const ParseFuncArgs& args);
    /// A nested "svg": a new viewport, with its own viewBox, clipped unless its overflow shows.
    void parseshape_svg(const ParseFuncArgs& args);
    /// The viewport of a nested "svg" or a "symbol"; sizes given by a `use` override the element's.
    /**
     * Draws a nested viewport (svg, symbol, marker) into args.shape_parent; gives the group
     * placed for it (null when nothing is drawn), and in @p content the matrix from its
     * content's units to the viewport's.
     */
    model::Group* parse_viewport(const ParseFuncArgs& args, const QString& use_width, const QString& use_height,
                                 QTransform* content = nullptr);

    /// A vertex of a path, with the directions the path arrives and leaves in.
    struct MarkerVertex
    {
        QPointF pos;
        std::optional<QPointF> in;
        std::optional<QPointF> out;
    };
    /// The path data markers are placed along for @p element; empty for elements without markers.
    QString marker_path_data(const QDomElement& element) const;
    /// The markers "marker-start", "marker-mid" and "marker-end" put on @p element; null for none.
    std::unique_ptr<model::Group> parse_markers(const QDomElement& element, const Style& style);
    void place_marker(const QDomElement& marker, const MarkerVertex& vertex, bool at_start, double stroke_width,
                      model::Group* parent);

    // Text
    /// The text style inherited from element to element inside a "text".
    struct TextStyle
    {
        QString font_family = QStringLiteral("sans-serif");
        int font_weight = 400;
        /// A QFont::Style value.
        int font_style = 0;
        double font_size = 64;
        bool keep_space = false;
        /// Extra advance after each character, in user units.
        double letter_spacing = 0;
        QPointF pos;
    };
    /// Text shapes sharing one paint, drawn by the stylers of one group.
    struct TextRun
    {
        QDomElement element;
        Style style;
        std::vector<std::unique_ptr<model::TextShape>> shapes;
        /// Characters set along a path, each in a group that places it.
        std::vector<std::unique_ptr<model::Group>> placed;
    };
    /// The per-character "x", "y", "dx", "dy" and "rotate" lists of one element of the text being read.
    struct CharacterPositions
    {
        /// Index of the element's first character among the text's characters.
        int start = 0;
        /// Values by attribute, in the order of `character_position_attributes`.
        std::array<std::vector<double>, 5> lists;
    };
    /// Position values of one character, where it has them.
    struct CharacterShift
    {
        std::optional<double> x, y;
        QPointF shift;
        /// Clockwise, in degrees, about the character's start on the baseline.
        double rotation = 0;
        bool any() const { return x || y || !shift.isNull() || rotation != 0; }
    };
    /// Lists of the elements around the characters being laid out, innermost last.
    std::vector<CharacterPositions> character_positions;
    /// Characters of the current text laid out so far.
    int text_characters = 0;
    /// Whether the current text runs top to bottom: it is then laid out as a line turned a
    /// quarter clockwise, its "x" and "y" read in the turned frame.
    bool vertical_text = false;
    /// Characters of the current text turned by "rotate", by how much.
    std::map<const model::TextShape*, double> rotated_characters;
    /// Whether the characters being laid out follow a path, each placed on its own.
    bool on_text_path = false;
    /// The outline a "textPath" lays its text along, in the text's coordinates; empty when it has none.
    QPainterPath text_path_outline(const QDomElement& text_path);
    /**
     * Puts the characters a "textPath" laid out on a line (the shapes of @p runs after the
     * first @p first_shape) along @p outline, @p start_offset into it; characters beyond its
     * ends are left out. Returns where the text after it continues.
     */
    QPointF place_on_path(std::list<TextRun>& runs, std::size_t first_shape, const QPainterPath& outline,
                          double start_offset);
    /// Moves a text shape and its keyframes by @p delta.
    static void move_text_shape(model::TextShape* shape, const QPointF& delta);
    /// What the lists say of character @p index, the innermost list holding a value winning;
    /// the first character of an element is placed by the element's own position.
    CharacterShift character_shift(int index) const;
    void parseshape_text(const ParseFuncArgs& args);
    QPointF parse_text_element(const ParseFuncArgs& args, const TextStyle& parent_style, std::list<TextRun>& runs);
    TextStyle parse_text_style(const ParseFuncArgs& args, const TextStyle& parent_style) const;
    void apply_text_style(model::Font* font, const TextStyle& style) const;
    /// Characters of a text that one anchor places: from an absolute position to the next one.
    struct TextChunk
    {
        QString anchor;
        double start = 0;
        double end = 0;
        /// Characters set along a path are placed by the path's start offset instead.
        bool on_path = false;
        std::vector<model::TextShape*> shapes;
    };
    /// The chunks of the text being read, in order.
    std::vector<TextChunk> text_chunks;
    /// Moves the shapes of each chunk so that the point its "text-anchor" names of its advance sits at its start.
    void anchor_text();
    /// Cuts @p text, at @p size user units, to what is left of the drawing's text budget, with a warning.
    void charge_text(QString& text, double size);
    void add_text_runs(const ParseFuncArgs& args, model::ShapeListProperty* shapes, std::list<TextRun>& runs);

    // Style cascade, fill and stroke
    Style parse_style(const QDomElement& element, const Style& parent_style) const;
    void apply_common_style(model::VisualNode* node, const QDomElement& element, const Style& style);
    void display_to_opacity(model::VisualNode* node, const detail::AnimateParser::AnimatedProperties& animations,
                            model::AnimatedProperty<float>* opacity, Style* style);
    /// The inherited properties whose animations the reader takes from ancestors.
    static const std::vector<QString>& inherited_animated_properties();
    /// The keyframes of @p name: the element's own animation, or else the one it inherits.
    static const std::vector<io::detail::PropertyKeyframe>&
    animation_of(const detail::AnimateParser::AnimatedProperties& animations, const Style& style, const QString& name);
    void add_shapes(const ParseFuncArgs& args, ShapeCollection&& shapes);
    /// Has @p group drawn whole before its opacity applies, when it is translucent or, with
    /// @p isolated, when something blends inside it and their pieces would show otherwise.
    void composite_whole(model::Group* group, bool isolated);
    void add_style_shapes(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style,
                          const QRectF& bounds);
    void add_fill(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style, const QRectF& bounds);
    void add_stroke(const ParseFuncArgs& args, model::ShapeListProperty* shapes, const Style& style,
                    const QRectF& bounds);
    /// The pattern whose "href" @p element names, if any.
    QDomElement pattern_link(const QDomElement& element);
    /// The pattern, @p element or one it links to, that gives @p attribute, or the content when empty.
    QDomElement pattern_source(const QDomElement& element, const QString& attribute);
    /**
     * Replaces a fill (or with @p stroke, a stroke) with a pattern by the pattern's tiles cut by
     * what it painted, and returns the group that now holds the element's other stylers and shapes.
     */
    model::Group* pattern_paint(model::Group* group, const Style& style, const QRectF& bounds, bool stroke);
    /// The dash and gap lengths of "stroke-dasharray"; empty when the line is drawn solid.
    std::vector<double> dash_pattern(const Style& style) const;
    /// Replaces the stroke of an element's @p group by its dashes when it has a dash pattern.
    void dash_stroke(model::Group* group, const Style& style);
    void set_styler_style(model::Styler* styler, const QString& paint_text, const QColor& current_color,
                          const QRectF& bounds);
    /// Whether, inside a mask, a styler's paint would leave the mask empty where it paints.
    bool paints_nothing_in_mask(const model::Styler* styler, const QString& paint) const;
    static double percent_1(const QString& text);
    /// A "font-size" value in user units, relative ones counted from @p parent_size.
    double computed_font_size(const QString& text, double parent_size) const;
    double font_size() const override;

    // Transforms
    void parse_transform(const QDomElement& element, model::Group* group, model::Transform* transform,
                         const QTransform& before = {});
    void set_group_matrix(model::Group* group, model::Transform* transform, const QTransform& matrix,
                          const QPointF& anchor);

    // Basic shapes
    std::pair<double, double> radii(const QDomElement& e) const;
    void parseshape_rect(const ParseFuncArgs& args);
    model::Ellipse* centred_ellipse(ShapeCollection& shapes, const QDomElement& e,
                                    const detail::AnimateParser::AnimatedProperties& animations);
    void parseshape_ellipse(const ParseFuncArgs& args);
    void parseshape_circle(const ParseFuncArgs& args);
    void parseshape_line(const ParseFuncArgs& args);
    void parseshape_polyline(const ParseFuncArgs& args);
    void parseshape_polygon(const ParseFuncArgs& args);
    void parseshape_path(const ParseFuncArgs& args);
    void handle_poly(const ParseFuncArgs& args, bool closed);
    math::bezier::Bezier build_poly(const QVector<double>& coords, bool closed);
    model::Path* parse_bezier_impl_single(const ParseFuncArgs& args, const math::bezier::Bezier& bez);
    std::vector<model::Path*> parse_bezier_impl(const ParseFuncArgs& args, const math::bezier::MultiBezier& bez);
    bool parse_star(const ParseFuncArgs& args);

    // Masks, clips and images
    bool handle_mask(const ParseFuncArgs& args);
    /// What is being read for a mask: clip paths take outlines only, masks drop what paints nothing.
    enum class MaskContent
    {
        None,
        Clip,
        AlphaMask,
        LuminanceMask,
    };
    /// The element of tag @p tag that the "url(#id)" in @p attribute names, if not already being read.
    QDomElement referenced(const QDomElement& element, const QString& attribute, const QString& tag);
    /**
     * Masks @p content_layer and clips @p layer, which holds it or is it, once the content is
     * read; a null definition is left out.
     */
    void add_mask_and_clip(model::Layer* layer, model::Layer* content_layer, const QDomElement& clip,
                           const QDomElement& mask);
    /// The bounding box of @p shapes without the elements that "display" leaves out of the drawing.
    QRectF displayed_bounds(const model::ShapeListProperty& shapes) const;
    bool is_undisplayed(const model::VisualNode* node) const;
    /// Makes @p layer masked and returns its new, first, mask layer.
    model::Layer* add_mask_layer(model::Layer* layer);
    /// A layer filled black over @p rect: the mask of a rectangular region.
    model::Layer* add_rect_layer(model::ShapeListProperty* shapes, const QRectF& rect);
    void read_mask_content(const QDomElement& source, model::Layer* target, Style& style, MaskContent kind,
                           const QString& units_attribute, const QRectF& bounds);
    void add_clip(model::Layer* layer, const QDomElement& clip, const QRectF& bounds);
    void add_mask(model::Layer* layer, const QDomElement& mask, const QRectF& bounds);
    /// The element an inverted mask is made of, with whether it masks by luminance.
    struct InvertedMaskSource
    {
        QDomElement source;
        bool luma = false;
    };
    /// What @p mask inverts, over @p bounds, when it is written as an inverted mask; a null source otherwise.
    InvertedMaskSource inverted_mask_source(const QDomElement& mask, const QRectF& bounds);
    /// Whether a mask or clip being read leaves out the element, as one that cannot add to it.
    bool left_out_of_mask(const ParseFuncArgs& args);
    void parseshape_image(const ParseFuncArgs& args);
    QString find_asset_file(const QString& name) const;
    /// Whether @p name is a file that find_asset_file() refuses for lying outside the drawing's folder.
    bool outside_asset_folder(const QString& name) const;

    // Gradients and definitions
    struct BoundsGradient
    {
        model::GradientColors* colors = nullptr;
        int type = 1;
        QPointF start;
        QPointF end;
        QPointF highlight;
        QTransform transform;
    };
    void parse_gradient_node(const QDomElement& element);
    QDomElement gradient_link(const QDomElement& element);
    QString gradient_attr(const QDomElement& element, const QString& name);
    QDomElement gradient_stop_owner(const QDomElement& element);
    /// What one stop element gives, before its offset is ordered among the others.
    struct StopValues
    {
        double offset;
        QColor color;
        double opacity;
    };
    /// The stops of @p element; @p values, when given, receives what each stop element gives.
    QGradientStops parse_gradient_stops(const QDomElement& element, std::vector<StopValues>* values = nullptr);
    /// Keyframes on @p colors for the animations of the stops of @p owner, whose static values are @p values.
    void animate_gradient_stops(const QDomElement& owner, const std::vector<StopValues>& values,
                                model::GradientColors* colors);
    void parse_gradient(const QDomElement& element, const QString& id, model::GradientColors* colors);
    double gradient_coord(const QString& text, bool bounds_units, int axis) const;
    model::BrushStyle* bounds_gradient(const BoundsGradient& source, const QRectF& bounds);
    void parse_defs(const QDomElement& node);

    GroupMode group_mode;
    /// Elements of each of gathered_tags(), in document order, as the DOM was before the drawing was read.
    std::map<QString, std::vector<QDomElement>> gathered;
    /// Whether the file has Creative Commons "Work" metadata.
    bool has_work_metadata = false;
    std::vector<detail::CssStyleBlock> css_blocks;
    /// Indexes into css_blocks by the id, first class or tag an element needs for the block
    /// to apply, and the blocks needing none: an element only tests the blocks it may match,
    /// in cascade order once merged.
    QHash<QString, std::vector<int>> css_by_id;
    QHash<QString, std::vector<int>> css_by_class;
    QHash<QString, std::vector<int>> css_by_tag;
    std::vector<int> css_for_any;
    /// Selector tests left for the drawing: sheets and elements are each cheap, but testing
    /// every rule on every element multiplies them.
    mutable long long css_tests_left = max_css_tests;
    QDir resource_path;

    /// Gradients in object bounding box units, made for each shape that paints with them.
    std::map<QString, BoundsGradient> bounds_gradients;
    /// Stop lists by the id of the gradient that holds the stops.
    std::map<QString, model::GradientColors*> stop_lists;

    /// The element of a masked layer: its placement and opacity moved to the layer.
    QDomElement placed_on_layer;
    QSet<QString> active_masks;
    /**
     * Nodes hidden by "display: none", which unlike hidden ones take no room in a bounding box.
     * The guarded pointer tells a node still there from a later one at a freed node's address.
     */
    std::map<const model::VisualNode*, QPointer<const model::VisualNode>> undisplayed;
    QSet<QString> active_patterns;
    int pattern_tiles = 0;
    MaskContent mask_content = MaskContent::None;
    QStringList use_chain;
    QSet<QString> active_markers;
    int marker_instances = 0;
    /// Fill and stroke of the `use` elements being drawn, innermost last, for "context-fill"
    /// and "context-stroke" in what they draw.
    std::vector<std::pair<QString, QString>> paint_contexts;
    int use_elements = 0;
    int depth = 0;
    bool depth_warned = false;
    /// What the texts of the drawing may cost to draw.
    TextBudget text_budget;
    bool text_cut_warned = false;
    /// The element being read and its parent's style, for the font size its "em" lengths count.
    const ParseFuncArgs* current = nullptr;
};

} // namespace orvanth::io::svg
