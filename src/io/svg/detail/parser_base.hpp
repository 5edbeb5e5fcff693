#pragma once

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "io/svg/detail/animate_parser.hpp"
#include "io/svg/detail/element_range.hpp"
#include "io/svg/detail/style.hpp"
#include "io/svg/detail/xml_namespaces.hpp"
#include "model/shapes/shape_element.hpp"

class QIODevice;

namespace orvanth::model {
class BrushStyle;
class Stroke;
class Composition;
class Document;
class GradientColors;
class Layer;
class Path;
} // namespace orvanth::model

namespace orvanth::io {
class ImportExport;
} // namespace orvanth::io

namespace orvanth::io::svg::detail {

/// Sets the cap ("butt", "round", "square") and the join ("miter", "round", "bevel") of
/// @p stroke from their keywords; other words give the butt cap and the miter join.
void set_stroke_cap_join(model::Stroke* stroke, const QString& cap, const QString& join);

/// CSS property names taken from "style" attributes and presentation attributes.
extern const std::unordered_set<QString> css_atrrs;

/**
 * Reader of SVG-family XML into a document; derived readers provide the preparation,
 * the default size, the handling of one element and the main walk.
 */
class SvgParserPrivate
{
public:
    using ShapeCollection = std::vector<std::unique_ptr<model::ShapeElement>>;

    struct ParseFuncArgs
    {
        const QDomElement& element;
        model::ShapeListProperty* shape_parent;
        const Style& parent_style;
        bool in_group;
    };

    /// The side of the viewport a percentage of a length refers to.
    enum class LengthAxis
    {
        Horizontal,
        Vertical,
        /// Lengths along no axis (radii, stroke widths) take the normalised diagonal.
        Diagonal,
    };

    /// CSS's "medium" font size, the font size of an element that declares none.
    static constexpr double default_font_size = 16;

    /// Largest composition side read from a file; larger sizes are clamped with a warning.
    static constexpr double max_size = 16384;
    /// Largest animation length read from a file, in seconds.
    static constexpr double max_duration = 3600;
    /// Largest frame rate taken from a file's own note of it; others leave the composition's.
    static constexpr double max_frame_rate = 1000;

    SvgParserPrivate(model::Document* document, const app::log::MessageCallback& on_warning,
                     ImportExport* importer, QSize forced_size, double default_time);
    virtual ~SvgParserPrivate();

    void load(QIODevice* device);
    /// Builds the DOM of @p xml, the whole text; throws SvgParseError when it cannot be read.
    void load(const QByteArray& xml);
    void parse(model::Document* document = nullptr);

    QString attr(const QDomElement& e, const QString& ns, const QString& name, const QString& def = {}) const;
    /// The element's link: the plain "href" wins over "xlink:href" when both are given.
    QString href(const QDomElement& e) const;
    double len_attr(const QDomElement& e, const QString& name, double defval = 0) const;
    double parse_unit(const QString& text) const;
    /// A length that may be a percentage of the viewport along @p axis.
    double parse_length(const QString& text, LengthAxis axis) const;
    static LengthAxis length_axis(const QString& attribute);
    /// The viewport percentages refer to, in user units.
    QSizeF percent_viewport() const;
    double unit_multiplier(QStringView unit) const;
    static QVector<double> double_args(const QString& text);
    QStringList split_attr(const QDomElement& e, const QString& name) const;
    QDomElement element_by_id(const QString& id);
    QDomElement query_element(const std::vector<QString>& path, const QDomElement& element, std::size_t depth = 0) const;

    model::Layer* add_layer(model::ShapeListProperty* parent);

    template<class T>
    T* push(ShapeCollection& sc)
    {
        sc.push_back(std::make_unique<T>(document));
        return static_cast<T*>(sc.back().get());
    }

    void parse_children(const ParseFuncArgs& args);
    void path_animation(const std::vector<model::Path*>& paths, const AnimateParser::AnimatedProperties& animations,
                        const QString& name);

    void warning(const QString& text) const;

protected:
    virtual void on_parse_prepare(const QDomElement& root) = 0;
    virtual QSizeF get_size(const QDomElement& root) = 0;
    virtual void parse_shape(const ParseFuncArgs& args) = 0;
    virtual void on_parse(const QDomElement& root) = 0;
    /**
     * The length text @p text stands for. Readers whose lengths may name resources resolve them
     * here; a null text means the reference could not be resolved (and was reported).
     */
    virtual QString length_text(const QString& text) const { return text; }
    /// Font size of the element being read, in user units: what "em" and "ex" lengths count.
    virtual double font_size() const { return default_font_size; }

    void populate_ids(const QDomElement& element);
    void write_document_data();

public:
    QDomDocument dom;
    double dpi = 96;
    QSizeF size{-1, -1};
    /// The user space size (a viewBox's) that percentages refer to; invalid until known, then `size` stands in.
    QSizeF viewport;
    model::Document* document;
    AnimateParser animate_parser;
    app::log::MessageCallback on_warning;
    std::unordered_map<QString, QDomElement> map_ids;
    bool ids_populated = false;
    std::unordered_map<QString, model::BrushStyle*> brush_styles;
    std::unordered_map<QString, model::GradientColors*> gradients;
    std::vector<model::Layer*> layers;
    int to_process = 0;
    int processed = 0;
    ImportExport* importer;
    QSize forced_size;
    double default_time;
    model::Composition* main_composition = nullptr;
    /**
     * Whether load() notes the namespaces the text never names, for attr() to skip. Only for
     * readers that take every element from that text, as nothing else can bring one in.
     */
    bool skip_absent_namespaces = false;
    /// Prefixes of the known namespaces the text cannot declare (see skip_absent_namespaces).
    std::vector<QString> absent_prefixes;
    /// Whether present_css_attributes holds every presentation attribute the text can give.
    bool css_attributes_known = false;
    /// The presentation attributes the text names (see skip_absent_namespaces).
    std::vector<QString> present_css_attributes;
    /// Whether the text has no prefixed name, so its DOM was built without namespaces: the
    /// elements then have no namespace and their attributes no local names.
    bool unprefixed = false;

    /// Whether no attribute of the document can be in the namespace of @p prefix.
    bool namespace_absent(const QString& prefix) const;
};

} // namespace orvanth::io::svg::detail
