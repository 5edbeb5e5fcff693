#include "io/svg/detail/svg_transform.hpp"

#include <cmath>

#include "io/svg/detail/number_list.hpp"

namespace orvanth::io::svg::detail {

namespace {

/// Numbers of matrix(a, b, c, d, e, f).
constexpr int matrix_arguments = 6;
/// rotate(angle, cx, cy) names a centre.
constexpr int rotate_center_arguments = 3;

/// One "name(arguments)" of a transform list.
struct TransformItem
{
    QStringView name;
    QStringView arguments;
};

/**
 * Finds the next item at or after @p pos, as the pattern `([a-zA-Z]+)\s*\(([^)]*)\)` would,
 * and moves @p pos past it. Written out because the pattern's matcher took a large part of
 * reading drawings with many transforms.
 */
bool next_item(QStringView text, qsizetype& pos, TransformItem& item)
{
    auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    auto space = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
    };
    const qsizetype size = text.size();
    while ( pos < size )
    {
        if ( !letter(text[pos]) )
        {
            pos++;
            continue;
        }
        // A shorter name, or one starting further in, ends at the same place: only the whole run can match.
        qsizetype name_end = pos;
        while ( name_end < size && letter(text[name_end]) )
            name_end++;
        qsizetype open = name_end;
        while ( open < size && space(text[open]) )
            open++;
        if ( open == size || text[open] != u'(' )
        {
            pos = open;
            continue;
        }
        const qsizetype close = text.indexOf(u')', open + 1);
        // Without a closing parenthesis no later item can have one either.
        if ( close < 0 )
            break;
        item = {text.mid(pos, name_end - pos), text.mid(open + 1, close - open - 1)};
        pos = close + 1;
        return true;
    }
    pos = size;
    return false;
}

void warn(const app::log::MessageCallback& on_warning, const QString& message)
{
    if ( on_warning )
        on_warning(message);
}

double tan_degrees(double degrees)
{
    return std::tan(degrees * M_PI / 180);
}

} // namespace

ParsedTransform svg_transform(const QString& text, const QTransform& start, const app::log::MessageCallback& on_warning)
{
    ParsedTransform result;
    result.matrix = start;

    qsizetype pos = 0;
    TransformItem match;
    while ( next_item(text, pos, match) )
    {
        QVector<double> args = double_args(match.arguments);
        if ( args.empty() )
        {
            warn(on_warning, QStringLiteral("Missing transformation parameters"));
            continue;
        }

        const QStringView name = match.name;
        // QTransform's own operations put the new item before what is there: item first, then the rest.
        QTransform item;
        if ( name == QLatin1String("translate") )
        {
            item.translate(args[0], args.size() > 1 ? args[1] : 0);
        }
        else if ( name == QLatin1String("scale") )
        {
            item.scale(args[0], args.size() > 1 ? args[1] : args[0]);
        }
        else if ( name == QLatin1String("rotate") )
        {
            if ( args.size() >= rotate_center_arguments )
            {
                QPointF center(args[1], args[2]);
                item.translate(center.x(), center.y());
                item.rotate(args[0]);
                item.translate(-center.x(), -center.y());
                result.center = center;
                result.has_center = true;
            }
            else
            {
                item.rotate(args[0]);
            }
        }
        else if ( name == QLatin1String("skewX") )
        {
            item = QTransform(1, 0, tan_degrees(args[0]), 1, 0, 0);
        }
        else if ( name == QLatin1String("skewY") )
        {
            item = QTransform(1, tan_degrees(args[0]), 0, 1, 0, 0);
        }
        else if ( name == QLatin1String("matrix") )
        {
            if ( args.size() != matrix_arguments )
            {
                warn(on_warning, QStringLiteral("Wrong translation matrix"));
                continue;
            }
            item = QTransform(args[0], args[1], args[2], args[3], args[4], args[5]);
        }
        else
        {
            warn(on_warning, QStringLiteral("Unknown transformation %1").arg(name));
            continue;
        }

        result.matrix = item * result.matrix;
    }

    return result;
}

} // namespace orvanth::io::svg::detail
