#include "io/svg/detail/number_list.hpp"

namespace orvanth::io::svg::detail {

const QRegularExpression& number_separator()
{
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*|\\s+"));
    return separator;
}

QVector<double> double_args(const QString& text)
{
    QVector<double> values;
    const auto parts = text.split(number_separator(), Qt::SkipEmptyParts);
    values.reserve(parts.size());
    for ( const QString& part : parts )
    {
        bool ok = false;
        double value = part.toDouble(&ok);
        values.push_back(ok ? value : 0.0);
    }
    return values;
}

} // namespace orvanth::io::svg::detail
