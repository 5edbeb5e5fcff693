/*
 * Describes one command-line argument and turns its words into typed values. The constructors
 * settle names, slug and value count up front; args_to_value then checks that enough words are
 * left and passes them one at a time to arg_to_value, which converts by type. A word that is
 * missing or does not convert ends in an ArgumentError, so a caller needs just one catch around
 * its parse.
 */
#include "app/cli/argument.hpp"

#include <QApplication>
#include <QSize>

#include "app/cli/argument_error.hpp"

namespace app::cli {

namespace {

QString tr(const char* text)
{
    return QApplication::translate("QApplication", text);
}

bool is_option_name(const QString& name)
{
    return name.startsWith('-');
}

} // namespace

Argument::Argument(QStringList names, QString description, Type type, QVariant default_value,
                   QString arg_name, QString slug, int nargs)
    : names(std::move(names)), description(std::move(description)), type(type),
      arg_name(std::move(arg_name)), slug(std::move(slug)), nargs(nargs),
      default_value(std::move(default_value))
{
    // The parameters share the members' names and have been moved from, so this-> is needed to
    // read the stored values. The slug is settled first because it also stands in for an empty
    // arg_name.
    if ( this->slug.isEmpty() )
        this->slug = get_slug(this->names);
    if ( this->arg_name.isEmpty() )
        this->arg_name = this->slug;
}

// The slug initialiser reads this->names, which relies on names being declared before slug in the
// class.
Argument::Argument(QStringList names, QString description)
    : names(std::move(names)), description(std::move(description)), type(Flag),
      slug(get_slug(this->names)), nargs(0), default_value(false)
{
    if ( this->names.size() == 1 && !is_option_name(this->names[0]) )
    {
        type = String;
        nargs = 1;
        arg_name = this->names[0];
    }
}

QString Argument::get_slug(const QStringList& names)
{
    // On a tie the earlier name stays. {"-o", "--output"} gives "output".
    QString longest;
    for ( const QString& name : names )
        if ( name.size() > longest.size() )
            longest = name;

    int dashes = 0;
    while ( dashes < longest.size() && longest[dashes] == '-' )
        ++dashes;
    return longest.mid(dashes);
}

bool Argument::is_positional() const
{
    return names.size() == 1 && !is_option_name(names[0]) && nargs > 0;
}

QVariant Argument::arg_to_value(const QString& word, bool* ok) const
{
    switch ( type )
    {
        case String:
            *ok = true;
            return word;
        case Int:
            return word.toInt(ok, 10);
        case Size:
        {
            if ( !word.isEmpty() && word.contains('x') )
            {
                QStringList parts = word.split('x', Qt::KeepEmptyParts);
                // "640x480" gives QSize(640, 480). "640x" has an empty second part that fails
                // toInt, and "1x2x3" falls through to the failure below.
                if ( parts.size() == 2 )
                {
                    bool ok_width = false;
                    bool ok_height = false;
                    int width = parts[0].toInt(&ok_width, 10);
                    int height = parts[1].toInt(&ok_height, 10);
                    *ok = ok_width && ok_height;
                    if ( *ok )
                        return QSize(width, height);
                    return {};
                }
            }
            *ok = false;
            return {};
        }
        default:
            *ok = false;
            return {};
    }
}

QVariant Argument::arg_to_value(const QString& word) const
{
    bool ok = false;
    QVariant value = arg_to_value(word, &ok);
    if ( !ok )
        throw ArgumentError(tr("%2 is not a valid value for %1").arg(names.value(0), word));
    return value;
}

QVariant Argument::args_to_value(const QStringList& words, int& index) const
{
    if ( type == Flag )
        return true;

    // index must already point at the first value word; a shortage throws before it moves.
    int left = int(words.size()) - index;
    if ( left < nargs )
        throw ArgumentError(tr("Not enough arguments for %1: needs %2, has %3")
            .arg(names.value(0)).arg(nargs).arg(left));

    if ( nargs == 1 )
        return arg_to_value(words[index++]);

    // A count other than 1 gives a QVariantList instead of a bare value.
    QVariantList values;
    for ( int i = 0; i < nargs; ++i )
        values.push_back(arg_to_value(words[index++]));
    return values;
}

QString Argument::help_text_name() const
{
    QString text = names.join(QStringLiteral(", "));
    if ( !arg_name.isEmpty() )
        text += QStringLiteral(" <") + arg_name + '>';
    if ( nargs > 1 )
        text += QStringLiteral("...");
    return text;
}

} // namespace app::cli
