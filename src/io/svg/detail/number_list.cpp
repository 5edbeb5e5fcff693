/*
 * Reads SVG number lists into doubles and shares one separator expression, built on first use.
 */
#include "io/svg/detail/number_list.hpp"

#include "io/svg/detail/number_text.hpp"

namespace orvanth::io::svg::detail {

const QRegularExpression& number_separator()
{
    static const QRegularExpression separator(QStringLiteral("\\s*,\\s*|\\s+"));
    return separator;
}

QVector<double> double_args(QStringView text)
{
    // The parts number_separator() splits off, without a regular expression.
    QVector<double> values;
    for_each_number_part(text, [&values](QStringView part) {
        bool ok = false;
        double value = to_double(part, &ok);
        // A bad part keeps its place, so later numbers do not shift: "1,x,3" gives 1, 0, 3.
        values.push_back(ok ? value : 0.0);
    });
    return values;
}

} // namespace orvanth::io::svg::detail
