#include "io/svg/detail/font_face_match.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <limits>
#include <tuple>

#include "io/svg/detail/weight_converter.hpp"

namespace orvanth::io::svg::detail {

namespace {

QString unquoted(QString name)
{
    name = name.trimmed();
    if ( name.size() >= 2 && (name.front() == '\'' || name.front() == '"') && name.back() == name.front() )
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

/// How far a face's weight is from the wanted one, as (preference tier, distance): lower is better.
std::pair<int, int> weight_rank(int wanted, int weight)
{
    if ( weight == wanted )
        return {0, 0};
    // Normal weights look up to 500 first, then lighter, then heavier.
    if ( wanted >= 400 && wanted <= 500 )
    {
        if ( weight > wanted && weight <= 500 )
            return {1, weight - wanted};
        if ( weight < wanted )
            return {2, wanted - weight};
        return {3, weight - wanted};
    }
    // Light weights look lighter first, bold ones heavier first.
    const bool preferred_side = wanted < 400 ? weight < wanted : weight > wanted;
    return {preferred_side ? 1 : 2, std::abs(weight - wanted)};
}

/// Italic faces stand in for oblique ones and the other way round, before upright ones. Qt
/// counts only italic faces as slanted, so oblique ones are known by their style name.
int slant_rank(int wanted, const QString& family, const QString& style)
{
    static const QRegularExpression slanted(QStringLiteral("italic|oblique"), QRegularExpression::CaseInsensitiveOption);
    const bool face_slanted = QFontDatabase::italic(family, style) || slanted.match(style).hasMatch();
    return (wanted != QFont::StyleNormal) == face_slanted ? 0 : 1;
}

/// Faces of another width only stand in for the normal one when there is nothing else: Qt
/// reports no width for a face, but its style name carries it.
int width_rank(const QString& style)
{
    static const QRegularExpression other_width(
        QStringLiteral("condensed|expanded|narrow|extended|compressed|wide"), QRegularExpression::CaseInsensitiveOption);
    return other_width.match(style).hasMatch() ? 1 : 0;
}

} // namespace

QString installed_family(const QString& families)
{
    const QStringList installed = QFontDatabase::families();
    for ( const QString& item : families.split(',') )
    {
        const QString name = unquoted(item);
        if ( !name.isEmpty() && installed.contains(name, Qt::CaseInsensitive) )
            return name;
    }
    return {};
}

QString matched_style(const QString& family, int weight, int slant)
{
    QString best;
    std::tuple<int, int, int, int> best_rank{std::numeric_limits<int>::max(), 0, 0, 0};
    for ( const QString& style : QFontDatabase::styles(family) )
    {
        const int face_weight =
            WeightConverter::convert(QFontDatabase::weight(family, style), WeightConverter::qt, WeightConverter::css);
        const auto [tier, distance] = weight_rank(weight, face_weight);
        const std::tuple<int, int, int, int> rank{width_rank(style), slant_rank(slant, family, style), tier, distance};
        if ( best.isEmpty() || rank < best_rank )
        {
            best = style;
            best_rank = rank;
        }
    }
    return best;
}

} // namespace orvanth::io::svg::detail
