#pragma once

#include <QRegularExpression>
#include <QString>
#include <QVector>

namespace orvanth::io::svg::detail {

/// White space as SVG's lists, and "\s" in Qt's regular expressions, know it.
inline bool is_list_space(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

/// Whether @p c parts two numbers of an SVG number list: a comma or white space.
inline bool separates_numbers(QChar c)
{
    return c == u',' || is_list_space(c);
}

/// Hands @p use each part of an SVG number list, as a view into @p text: any run of commas
/// and white space parts two, and empty parts are skipped.
template<class Use>
void for_each_number_part(QStringView text, const Use& use)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while ( i < size )
    {
        if ( separates_numbers(text[i]) )
        {
            i++;
            continue;
        }
        qsizetype end = i;
        while ( end < size && !separates_numbers(text[end]) )
            end++;
        use(text.mid(i, end - i));
        i = end;
    }
}

/// Separator of SVG number lists: a comma with optional white space around it, or white space.
const QRegularExpression& number_separator();

/// The numbers of an SVG number list; parts that are not numbers read as 0, empty parts are skipped.
QVector<double> double_args(QStringView text);

} // namespace orvanth::io::svg::detail
