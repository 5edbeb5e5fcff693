#include "io/svg/detail/declared_values.hpp"

#include <algorithm>
#include <cmath>

#include "io/svg/detail/number_text.hpp"
#include "io/svg/parse_color.hpp"

namespace orvanth::io::svg::detail {

namespace {

bool is_keyword(const QString& value, const char* keyword)
{
    return value.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

/// A colour as paint takes it. Paint has no ICC colours: with one the whole value is invalid,
/// which is how browsers and other SVG renderers read it.
bool paint_colour(const QString& value)
{
    return !value.contains(QLatin1String("icc-color(")) && parse_css_color(value).isValid();
}

/// "#" and three, four, six or eight hexadecimal digits, as drawings write most colours:
/// a colour without any of the work the other forms take.
bool hex_colour(const QString& text)
{
    const qsizetype digits = text.size() - 1;
    if ( (digits != 3 && digits != 4 && digits != 6 && digits != 8) || text[0] != u'#' )
        return false;
    return std::all_of(text.begin() + 1, text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    });
}

bool paint(const QString& text)
{
    if ( hex_colour(text) )
        return true;
    const QString value = text.trimmed();
    for ( const char* keyword : {"none", "currentColor", "context-fill", "context-stroke"} )
        if ( is_keyword(value, keyword) )
            return true;

    if ( value.startsWith(QLatin1String("url(")) )
    {
        const int close = value.indexOf(')');
        if ( close < 0 )
            return false;
        const QString fallback = value.mid(close + 1).trimmed();
        return fallback.isEmpty() || is_keyword(fallback, "none") || is_keyword(fallback, "currentColor") ||
               paint_colour(fallback);
    }
    return paint_colour(value);
}

/// A number or a percentage, the forms opacities take.
bool alpha_value(const QString& text)
{
    QString value = text.trimmed();
    if ( value.endsWith('%') )
        value.chop(1);
    bool ok = false;
    const double number = to_double(value, &ok);
    return ok && std::isfinite(number);
}

} // namespace

bool valid_declaration(const QString& name, const QString& value)
{
    if ( value.trimmed() == QLatin1String("inherit") )
        return true;
    if ( name == QLatin1String("fill") || name == QLatin1String("stroke") )
        return paint(value);
    if ( name == QLatin1String("opacity") || name == QLatin1String("fill-opacity") ||
         name == QLatin1String("stroke-opacity") )
        return alpha_value(value);
    return true;
}

} // namespace orvanth::io::svg::detail
