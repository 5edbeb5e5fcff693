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
    // The parts number_separator() splits off, without a regular expression: any run of
    // commas and white space parts two numbers, and empty parts are skipped.
    auto separates = [](QChar c) {
        return c == u',' || c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
    };
    QVector<double> values;
    const QStringView view = text;
    const qsizetype size = view.size();
    qsizetype i = 0;
    while ( i < size )
    {
        if ( separates(view[i]) )
        {
            i++;
            continue;
        }
        qsizetype end = i;
        while ( end < size && !separates(view[end]) )
            end++;
        bool ok = false;
        double value = to_double(view.mid(i, end - i), &ok);
        values.push_back(ok ? value : 0.0);
        i = end;
    }
    return values;
}

} // namespace orvanth::io::svg::detail
