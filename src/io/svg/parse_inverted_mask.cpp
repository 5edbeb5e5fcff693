#include <array>

#include "io/svg/detail/element_range.hpp"
#include "io/svg/detail/number_list.hpp"
#include "io/svg/parse_color.hpp"
#include "io/svg/svg_parser_p.hpp"

namespace orvanth::io::svg {

namespace {

using ColorMatrix = std::array<double, 20>;

/// Paints everything black, keeping the alpha: what an inverted alpha mask subtracts.
constexpr ColorMatrix alpha_to_black = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
/// Turns each colour into its negative, keeping the alpha: what an inverted luminance mask shows.
constexpr ColorMatrix negative = {-1, 0, 0, 0, 1, 0, -1, 0, 0, 1, 0, 0, -1, 0, 1, 0, 0, 0, 1, 0};

bool same_matrix(const QVector<double>& values, const ColorMatrix& matrix)
{
    if ( values.size() != int(matrix.size()) )
        return false;
    for ( std::size_t i = 0; i < matrix.size(); i++ )
        if ( std::abs(values[int(i)] - matrix[i]) > 1e-6 )
            return false;
    return true;
}

} // namespace

SvgParser::Private::InvertedMaskSource SvgParser::Private::inverted_mask_source(const QDomElement& mask,
                                                                                 const QRectF& bounds)
{
    // An inverted mask, as SVG has none, is a luminance mask white all over, under its source
    // painted through a colour matrix: black by its alpha, or in negative colours by its
    // luminance. Read back as such it keeps its meaning even though filters are not drawn.
    std::vector<QDomElement> children;
    for ( const QDomElement& child : detail::ElementRange(mask) )
        children.push_back(child);
    if ( children.size() != 2 || children[0].tagName() != QLatin1String("rect") ||
         children[1].tagName() != QLatin1String("g") )
        return {};

    const QString type = mask.attribute(QStringLiteral("mask-type"), QStringLiteral("luminance"));
    if ( type != QLatin1String("luminance") || mask.attribute(QStringLiteral("maskContentUnits")) == QLatin1String("objectBoundingBox") )
        return {};

    const QDomElement& white = children[0];
    const Style white_style = parse_style(white, Style(Style::Map{}, Qt::black));
    const QColor fill = parse_css_color(white_style.get(QStringLiteral("fill"), QStringLiteral("black")));
    const QRectF covered(len_attr(white, QStringLiteral("x")), len_attr(white, QStringLiteral("y")),
                         len_attr(white, QStringLiteral("width")), len_attr(white, QStringLiteral("height")));
    if ( fill != QColor(Qt::white) || white.hasAttribute(QStringLiteral("transform")) || !covered.contains(bounds) ||
         white_style.get(QStringLiteral("opacity"), QStringLiteral("1")).toDouble() != 1 ||
         white_style.get(QStringLiteral("fill-opacity"), QStringLiteral("1")).toDouble() != 1 )
        return {};

    const QDomElement& source = children[1];
    const auto reference = match_url(source.attribute(QStringLiteral("filter")));
    if ( !reference.found )
        return {};
    const QDomElement filter = element_by_id(reference.reference.mid(1));
    if ( filter.tagName() != QLatin1String("filter") )
        return {};
    std::vector<QDomElement> effects;
    for ( const QDomElement& effect : detail::ElementRange(filter) )
        effects.push_back(effect);
    if ( effects.size() != 1 || effects[0].tagName() != QLatin1String("feColorMatrix") ||
         effects[0].attribute(QStringLiteral("type"), QStringLiteral("matrix")) != QLatin1String("matrix") )
        return {};

    const QVector<double> values = detail::double_args(effects[0].attribute(QStringLiteral("values")));
    if ( same_matrix(values, alpha_to_black) )
        return {source, false};
    // The negative is taken of the colours as written only when the filter works on them.
    if ( same_matrix(values, negative) &&
         filter.attribute(QStringLiteral("color-interpolation-filters")) == QLatin1String("sRGB") )
        return {source, true};
    return {};
}

} // namespace orvanth::io::svg
