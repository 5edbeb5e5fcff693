#include "io/svg/parse_color.hpp"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace orvanth::io::svg {

namespace {

constexpr int max_channel = 255;
constexpr double full_turn_degrees = 360;
constexpr double percent = 100;
constexpr float hex_digit_max = 15;
constexpr float hex_pair_max = 255;

// Lengths of "#rgb", "#rgba", "#rrggbb" and "#rrggbbaa".
constexpr int short_hex_length = 4;
constexpr int short_hex_alpha_length = 5;
constexpr int long_hex_length = 7;
constexpr int long_hex_alpha_length = 9;

struct Patterns
{
    QRegularExpression rgba_int{QStringLiteral(
        "^rgba\\s*\\(\\s*([0-9]+)\\s*,\\s*([0-9]+)\\s*,\\s*([0-9]+)\\s*,\\s*([0-9.eE]+)\\s*\\)$")};
    QRegularExpression rgb_int{QStringLiteral(
        "^rgb\\s*\\(\\s*([0-9]+)\\s*,\\s*([0-9]+)\\s*,\\s*([0-9]+)\\s*\\)$")};
    QRegularExpression rgba_percent{QStringLiteral(
        "^rgba\\s*\\(\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)\\s*\\)$")};
    QRegularExpression rgb_percent{QStringLiteral(
        "^rgb\\s*\\(\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*\\)$")};
    QRegularExpression hsl{QStringLiteral(
        "^hsl\\s*\\(\\s*([0-9.eE]+)\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*\\)$")};
    QRegularExpression hsla{QStringLiteral(
        "^hsla\\s*\\(\\s*([0-9.eE]+)\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)%\\s*,\\s*([0-9.eE]+)\\s*\\)$")};
};

const Patterns& patterns()
{
    static const Patterns compiled;
    return compiled;
}

int hex_digit(QChar c)
{
    ushort u = c.unicode();
    if ( u >= '0' && u <= '9' )
        return u - '0';
    if ( u >= 'a' && u <= 'f' )
        return u - 'a' + 10;
    if ( u >= 'A' && u <= 'F' )
        return u - 'A' + 10;
    return -1;
}

/// One hexadecimal digit as a fraction; a character that is no digit reads as 0.
float hex_single(QChar c)
{
    return std::max(hex_digit(c), 0) / hex_digit_max;
}

/// Two hexadecimal digits as a fraction; a pair that is not hexadecimal reads as 0.
float hex_pair(QChar high, QChar low)
{
    int h = hex_digit(high), l = hex_digit(low);
    if ( h < 0 || l < 0 )
        return 0;
    return (h * 16 + l) / hex_pair_max;
}

QColor parse_hex(const QString& text)
{
    switch ( text.size() )
    {
        case short_hex_length:
            return QColor::fromRgbF(hex_single(text[1]), hex_single(text[2]), hex_single(text[3]), 1);
        case short_hex_alpha_length:
            return QColor::fromRgbF(hex_single(text[1]), hex_single(text[2]), hex_single(text[3]), hex_single(text[4]));
        case long_hex_length:
            return QColor::fromRgbF(hex_pair(text[1], text[2]), hex_pair(text[3], text[4]), hex_pair(text[5], text[6]), 1);
        case long_hex_alpha_length:
            return QColor::fromRgbF(
                hex_pair(text[1], text[2]), hex_pair(text[3], text[4]),
                hex_pair(text[5], text[6]), hex_pair(text[7], text[8])
            );
        default:
            return {};
    }
}

double to_number(const QString& text)
{
    bool ok = false;
    double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

/// A channel; digits beyond the int range are out of range like 256, not 0.
int to_channel(const QString& text)
{
    bool ok = false;
    int value = text.toInt(&ok);
    return ok ? value : -1;
}

// CSS clips colour fractions to their range; Qt would otherwise make an extended-range colour
// or refuse the colour outright.
float unit(double value)
{
    return float(std::clamp(value, 0.0, 1.0));
}

/// Hue as a fraction of a turn; CSS hues wrap around.
float hue(double degrees)
{
    double turns = std::fmod(degrees, full_turn_degrees) / full_turn_degrees;
    return unit(turns);
}

QColor from_integers(int r, int g, int b, double alpha)
{
    // The integer constructor refuses channels outside 0-255; alpha is checked before it
    // becomes an int so that huge values cannot overflow the conversion.
    double a = alpha * max_channel;
    if ( !(a >= 0 && a < max_channel + 1) )
        return {};
    return QColor(r, g, b, int(a));
}

/// A CSS number with an optional percent sign; false when the text is neither.
bool css_number(QString text, double& value, bool& is_percent)
{
    is_percent = text.endsWith('%');
    if ( is_percent )
        text.chop(1);
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

/// An alpha value, a fraction or a percentage, clamped to its range.
bool css_alpha(const QString& text, double& alpha)
{
    bool is_percent = false;
    if ( !css_number(text, alpha, is_percent) )
        return false;
    alpha = unit(is_percent ? alpha / percent : alpha);
    return true;
}

/// The functional forms in the modern CSS syntax, which browsers and other SVG renderers accept.
QColor css_function(const QString& text)
{
    static const QRegularExpression function(QStringLiteral("^(rgba?|hsla?)\\s*\\((.*)\\)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separator(QStringLiteral("\\s*[,/]\\s*|\\s+"));
    QRegularExpressionMatch match = function.match(text);
    if ( !match.hasMatch() )
        return {};

    const QString name = match.captured(1).toLower();
    const QStringList args = match.captured(2).trimmed().split(separator);
    if ( args.size() != 3 && args.size() != 4 )
        return {};

    double alpha = 1;
    if ( args.size() == 4 && !css_alpha(args[3], alpha) )
        return {};

    double values[3];
    bool percents[3];
    for ( int i = 0; i < 3; i++ )
    {
        QString arg = args[i];
        if ( i == 0 && name.startsWith('h') && arg.endsWith(QLatin1String("deg"), Qt::CaseInsensitive) )
            arg.chop(3);
        if ( !css_number(arg, values[i], percents[i]) )
            return {};
    }

    if ( name.startsWith('h') )
    {
        if ( percents[0] || !percents[1] || !percents[2] )
            return {};
        double degrees = std::fmod(values[0], full_turn_degrees);
        if ( degrees < 0 )
            degrees += full_turn_degrees;
        return QColor::fromHslF(hue(degrees), unit(values[1] / percent), unit(values[2] / percent), float(alpha));
    }

    // Channels are all numbers or all percentages, never a mix.
    if ( percents[0] != percents[1] || percents[1] != percents[2] )
        return {};
    const double scale = percents[0] ? max_channel / percent : 1;
    auto channel = [scale](double value) { return int(std::lround(std::clamp(value * scale, 0.0, double(max_channel)))); };
    QColor color(channel(values[0]), channel(values[1]), channel(values[2]));
    color.setAlphaF(float(alpha));
    return color;
}

/// CSS reads a "#" colour only when every character after the sign is a hexadecimal digit.
bool hex_digits_only(const QString& text)
{
    return std::all_of(text.begin() + 1, text.end(), [](QChar c) { return hex_digit(c) >= 0; });
}

} // namespace

QColor parse_css_color(const QString& text)
{
    // An ICC colour after the sRGB one is only a refinement for colour-managed output.
    QString trimmed = text.trimmed();
    int icc = trimmed.indexOf(QLatin1String("icc-color("));
    if ( icc > 0 )
        trimmed = trimmed.left(icc).trimmed();
    if ( trimmed.isEmpty() || (trimmed.startsWith('#') && !hex_digits_only(trimmed)) )
        return {};

    QColor color = parse_color(text);
    if ( color.isValid() )
        return color;
    if ( trimmed != text )
    {
        color = parse_color(trimmed);
        if ( color.isValid() )
            return color;
    }
    return css_function(trimmed);
}

QColor parse_color(const QString& text)
{
    if ( text.isEmpty() )
        return {};

    if ( text[0] == '#' )
        return parse_hex(text);

    if ( text == QLatin1String("transparent") || text == QLatin1String("none") )
        return QColor(0, 0, 0, 0);

    const Patterns& re = patterns();
    QRegularExpressionMatch match = re.rgba_int.match(text);
    if ( match.hasMatch() )
        return from_integers(to_channel(match.captured(1)), to_channel(match.captured(2)), to_channel(match.captured(3)),
                             to_number(match.captured(4)));

    match = re.rgb_int.match(text);
    if ( match.hasMatch() )
        return QColor(to_channel(match.captured(1)), to_channel(match.captured(2)), to_channel(match.captured(3)), max_channel);

    match = re.rgba_percent.match(text);
    if ( match.hasMatch() )
        return QColor::fromRgbF(
            unit(to_number(match.captured(1)) / percent), unit(to_number(match.captured(2)) / percent),
            unit(to_number(match.captured(3)) / percent), unit(to_number(match.captured(4)))
        );

    match = re.rgb_percent.match(text);
    if ( match.hasMatch() )
        return QColor::fromRgbF(
            unit(to_number(match.captured(1)) / percent), unit(to_number(match.captured(2)) / percent),
            unit(to_number(match.captured(3)) / percent), 1
        );

    match = re.hsl.match(text);
    if ( match.hasMatch() )
        return QColor::fromHslF(
            hue(to_number(match.captured(1))), unit(to_number(match.captured(2)) / percent),
            unit(to_number(match.captured(3)) / percent), 1
        );

    match = re.hsla.match(text);
    if ( match.hasMatch() )
        return QColor::fromHslF(
            hue(to_number(match.captured(1))), unit(to_number(match.captured(2)) / percent),
            unit(to_number(match.captured(3)) / percent), unit(to_number(match.captured(4)))
        );

    return QColor::fromString(text);
}

} // namespace orvanth::io::svg
