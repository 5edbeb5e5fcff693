/*
 * Splits a CSS font shorthand into six longhand pairs in one pass from left to right. Words before
 * the size are sorted by what they are, not by where they stand. The first word that fits no
 * keyword set is taken as the size, and the text after it, less a line height, is the family, with
 * its commas and quotes kept.
 */
#include "io/svg/detail/font_shorthand.hpp"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace orvanth::io::svg::detail {

std::vector<std::pair<QString, QString>> font_longhands(const QString& value)
{
    const QString text = value.trimmed();
    // Must come before the word loop, which would take "inherit" for a size without a family and
    // return nothing.
    if ( text == QLatin1String("inherit") )
    {
        std::vector<std::pair<QString, QString>> inherited;
        for ( const char* name : {"font-style", "font-variant", "font-weight", "font-stretch", "font-size", "font-family"} )
            inherited.emplace_back(QString::fromLatin1(name), text);
        return inherited;
    }

    static const QSet<QString> slants = {QStringLiteral("italic"), QStringLiteral("oblique")};
    static const QSet<QString> weights = {QStringLiteral("bold"), QStringLiteral("bolder"), QStringLiteral("lighter")};
    static const QSet<QString> stretches = {
        QStringLiteral("ultra-condensed"), QStringLiteral("extra-condensed"), QStringLiteral("condensed"),
        QStringLiteral("semi-condensed"),  QStringLiteral("semi-expanded"),   QStringLiteral("expanded"),
        QStringLiteral("extra-expanded"),  QStringLiteral("ultra-expanded"),
    };
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));

    QString style = QStringLiteral("normal");
    QString variant = QStringLiteral("normal");
    QString weight = QStringLiteral("normal");
    QString stretch = QStringLiteral("normal");

    // Keywords of the other properties come first, in any order, up to the size.
    int pos = 0;
    QString size;
    while ( pos < text.size() )
    {
        int end = pos;
        while ( end < text.size() && !text[end].isSpace() )
            end++;
        const QString token = text.mid(pos, end - pos);
        pos = end;
        while ( pos < text.size() && text[pos].isSpace() )
            pos++;

        // "normal" does not say which property it means, and need not: all four start out as
        // "normal".
        if ( token == QLatin1String("normal") )
            continue;
        if ( slants.contains(token) )
            style = token;
        else if ( token == QLatin1String("small-caps") )
            variant = token;
        else if ( weights.contains(token) || (number.match(token).hasMatch() && token.toInt() >= 1 && token.toInt() <= 1000) )
            weight = token;
        else if ( stretches.contains(token) )
            stretch = token;
        else
        {
            // Words after the size belong to the family and must not be sorted as keywords. In
            // "700 12px Arial" the bare 700 is a weight, "12px" stops the loop, and pos already
            // stands at "Arial".
            size = token;
            break;
        }
    }

    // The size may carry a line height ("12px/1.5" or "12px / 1.5"), which text here does not use.
    size = size.section('/', 0, 0);
    // For "12px / 1.5 Arial" this holds "/ 1.5 Arial"; dropping the slash and the first word after
    // it leaves "Arial".
    QString family = text.mid(pos).trimmed();
    if ( family.startsWith('/') )
        family = family.mid(1).trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 1).trimmed();
    // A lone system font name such as "caption" ends here: it was taken as the size, with no
    // family after it.
    if ( size.isEmpty() || family.isEmpty() )
        return {};

    return {
        {QStringLiteral("font-style"), style},   {QStringLiteral("font-variant"), variant},
        {QStringLiteral("font-weight"), weight}, {QStringLiteral("font-stretch"), stretch},
        {QStringLiteral("font-size"), size},     {QStringLiteral("font-family"), family},
    };
}

} // namespace orvanth::io::svg::detail
