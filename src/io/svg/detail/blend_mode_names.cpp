/*
 * Converts between CSS blend mode names and Group::BlendMode values by scanning one shared table,
 * so both directions agree.
 */
#include "io/svg/detail/blend_mode_names.hpp"

#include <array>
#include <utility>

namespace orvanth::io::svg::detail {

namespace {

using model::Group;

// The size must match the rows: too small fails to compile, too large leaves trailing entries with
// null names.
constexpr std::array<std::pair<Group::BlendMode, const char*>, 16> names{{
    {Group::Normal, "normal"},
    {Group::Multiply, "multiply"},
    {Group::Screen, "screen"},
    {Group::Overlay, "overlay"},
    {Group::Darken, "darken"},
    {Group::Lighten, "lighten"},
    {Group::ColorDodge, "color-dodge"},
    {Group::ColorBurn, "color-burn"},
    {Group::HardLight, "hard-light"},
    {Group::SoftLight, "soft-light"},
    {Group::Difference, "difference"},
    {Group::Exclusion, "exclusion"},
    {Group::Hue, "hue"},
    {Group::Saturation, "saturation"},
    {Group::Color, "color"},
    {Group::Luminosity, "luminosity"},
}};

} // namespace

std::optional<Group::BlendMode> blend_mode_from_css(const QString& value)
{
    // Most elements name no blend mode at all.
    if ( value.isEmpty() )
        return {};
    // Trimming and ignoring case let " Multiply " match "multiply"; a value of spaces alone
    // matches no row.
    const QString name = value.trimmed();
    for ( const auto& [mode, css] : names )
        if ( name.compare(QLatin1String(css), Qt::CaseInsensitive) == 0 )
            return mode;
    return {};
}

// A mode without a row comes out as "normal", so the result is never empty.
QString blend_mode_css(Group::BlendMode mode)
{
    for ( const auto& [known, css] : names )
        if ( known == mode )
            return QString::fromLatin1(css);
    return QStringLiteral("normal");
}

} // namespace orvanth::io::svg::detail
