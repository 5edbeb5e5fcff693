#include "io/svg/detail/svg_transform.hpp"

#include <QRegularExpression>

#include <cmath>

#include "io/svg/detail/number_list.hpp"

namespace orvanth::io::svg::detail {

namespace {

/// Numbers of matrix(a, b, c, d, e, f).
constexpr int matrix_arguments = 6;
/// rotate(angle, cx, cy) names a centre.
constexpr int rotate_center_arguments = 3;

const QRegularExpression& transform_re()
{
    static const QRegularExpression re(QStringLiteral("([a-zA-Z]+)\\s*\\(([^\\)]*)\\)"));
    return re;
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

    auto matches = transform_re().globalMatch(text);
    while ( matches.hasNext() )
    {
        QRegularExpressionMatch match = matches.next();
        QVector<double> args = double_args(match.captured(2));
        if ( args.empty() )
        {
            warn(on_warning, QStringLiteral("Missing transformation parameters"));
            continue;
        }

        QString name = match.captured(1);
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
