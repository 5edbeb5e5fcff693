/*
 * Sorts declared arguments into options and positionals, parses a word list against them and lays
 * out the help text. add_argument stores each one in its vector and records its kind and index in
 * the last group, which help_text later follows to print them in order of declaration. parse looks
 * dashed words up among the options, hands the other words to the positionals in turn and leaves
 * conversion to Argument. Help, version and errors end the parse with finish set in the result,
 * which the caller has to check.
 */
#include "app/cli/parser.hpp"

#include <algorithm>

#include <QApplication>

#include "app/cli/argument_error.hpp"

namespace app::cli {

namespace {

QString tr(const char* text)
{
    return QApplication::translate("QApplication", text);
}

/*
 * The names text cut into lines of at most @p width characters between its words, so
 * a name and its value placeholder stay readable; only a word longer than the column
 * is cut inside.
 */
QStringList name_column_lines(const QString& names, int width)
{
    // With width 12, "-o, --output <output>" becomes "-o, --output" (3 + 1 + 8 = 12) and
    // "<output>".
    QStringList lines;
    QString line;
    for ( QString word : names.split(' ', Qt::SkipEmptyParts) )
    {
        if ( !line.isEmpty() && line.size() + 1 + word.size() <= width )
        {
            line += ' ' + word;
            continue;
        }
        if ( !line.isEmpty() )
            lines.push_back(line);
        // width must be at least 1, or this loop would never shorten the word; wrap_text clamps it
        // before calling.
        while ( word.size() > width )
        {
            lines.push_back(word.left(width));
            word.remove(0, width);
        }
        line = word;
    }
    if ( !line.isEmpty() )
        lines.push_back(line);
    return lines;
}

} // namespace

Parser::Parser(QString description)
    : description(std::move(description))
{}

Parser& Parser::add_group(const QString& title)
{
    groups.push_back({title, {}});
    return *this;
}

Parser& Parser::add_argument(Argument argument)
{
    if ( groups.empty() )
        add_group(tr("Options"));

    bool is_positional = argument.names.size() == 1 && !argument.names[0].startsWith('-')
                         && argument.nargs >= 1;
    if ( is_positional )
    {
        // The index is taken before the push_back, so it is the place the argument is about to
        // get. Indexes stay right when the vectors grow, where pointers would not.
        groups.back().args.emplace_back(ArgumentGroup::Positional, int(positional.size()));
        positional.push_back(std::move(argument));
    }
    else
    {
        groups.back().args.emplace_back(ArgumentGroup::Option, int(options.size()));
        options.push_back(std::move(argument));
    }
    return *this;
}

const Argument* Parser::option_from_arg(const QString& word) const
{
    // The result points into options, so a later add_argument may invalidate it.
    for ( const Argument& option : options )
        if ( option.names.contains(word) )
            return &option;
    return nullptr;
}

ParsedArguments Parser::parse(const QStringList& words, int first) const
{
    ParsedArguments result;
    // Defaults go in first, so each option's slug has an entry; defined then tells which options
    // were really given.
    for ( const Argument& option : options )
        result.values[option.slug] = option.default_value;

    std::size_t positional_count = 0;
    int index = first;
    try
    {
        while ( index < words.size() )
        {
            const QString& word = words[index];
            if ( word.startsWith('-') )
            {
                const Argument* option = option_from_arg(word);
                if ( !option )
                {
                    result.handle_error(tr("Unknown argument %1").arg(word));
                    return result;
                }
                // Help and version stop the parse at once, so the words after them are not
                // checked.
                if ( option->type == Argument::ShowHelp )
                {
                    result.handle_finish(help_text());
                    return result;
                }
                if ( option->type == Argument::ShowVersion )
                {
                    result.handle_finish(version_text());
                    return result;
                }

                // Steps past the option's name, as args_to_value expects index at the first value.
                // Values are taken without a look at their dashes, so "-5" can follow an Int
                // option.
                ++index;
                QVariant value = option->args_to_value(words, index);
                result.values[option->slug] = value;
                result.defined.insert(option->slug);
                if ( option->type == Argument::Flag && value.toBool() )
                    result.flags.insert(option->slug);
            }
            else if ( positional_count < positional.size() )
            {
                const Argument& argument = positional[positional_count];
                result.defined.insert(argument.slug);
                result.values[argument.slug] = argument.args_to_value(words, index);
                ++positional_count;
            }
            else
            {
                result.handle_error(tr("Too many arguments"));
                return result;
            }
        }
    }
    catch ( const ArgumentError& error )
    {
        // Missing or unconvertible words arrive here from args_to_value; values read before the
        // failure stay in the result.
        result.handle_error(error.message());
    }

    return result;
}

QString Parser::version_text() const
{
    return QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n';
}

QString Parser::help_text() const
{
    QString usage = program.isEmpty() ? QCoreApplication::arguments().value(0) : program;
    if ( !options.empty() )
        usage += tr(" [options]");
    for ( const Argument& argument : positional )
        usage += ' ' + argument.arg_name;

    // The names column is as wide as the longest name text among options and positionals, up to
    // the cap.
    int width = 0;
    for ( const Argument& argument : options )
        width = std::max(width, int(argument.help_text_name().size()));
    for ( const Argument& argument : positional )
        width = std::max(width, int(argument.help_text_name().size()));
    width = std::min(width, max_names_width);

    QString text = tr("Usage: %1").arg(usage) + "\n\n" + description + '\n';
    for ( const ArgumentGroup& group : groups )
    {
        text += '\n' + group.name + ":\n";
        for ( const auto& [kind, index] : group.args )
        {
            const Argument& argument = kind == ArgumentGroup::Option ? options[index] : positional[index];
            text += wrap_text(argument.help_text_name(), width, argument.description) + '\n';
        }
    }
    return text;
}

QString Parser::wrap_text(const QString& names, int width, const QString& description) const
{
    // Every line is "  ", the names column, " " and the description column.
    width = std::max(width, 1);
    // With a names column of 32 the description gets 79 - (2 + 32 + 1) = 44 characters.
    const int limit = std::max(1, terminal_width - (2 + width + 1));

    QString text;
    const QStringList name_lines = name_column_lines(names, width);
    int names_used = 0;
    auto emit_line = [&](const QString& piece) {
        // value() gives an empty string once the name lines run out, so later description lines
        // get a blank names column.
        QString chunk = name_lines.value(names_used++);
        text += QStringLiteral("  ") + chunk.leftJustified(width, ' ') + ' ' + piece + '\n';
    };

    const int size = int(description.size());
    int start = 0;
    int count = 0;
    int space = -1;
    // count is the length of the line up to and including i; space is the last whitespace seen in
    // it, or -1. With limit 10, "hello world foo" reaches count 11 at the "d", breaks at the space
    // before "world" and gives "hello" and "world foo".
    for ( int i = 0; i < size; )
    {
        QChar c = description[i];
        ++count;
        if ( c.isSpace() )
            space = i;

        // The line ends before a break, or after a word too long for the column.
        int end = -1;
        int next = -1;
        // Testing for more than limit keeps a word that ends exactly at the limit on its line, as
        // the whitespace after it then becomes the break.
        if ( count > limit && space >= 0 )
        {
            end = space;
            next = space + 1;
        }
        else if ( c == '\n' )
        {
            end = i;
            next = i + 1;
        }
        else if ( (count >= limit && space < 0) || i == size - 1 )
        {
            end = i + 1;
            next = i + 1;
        }

        if ( end < 0 )
        {
            ++i;
            continue;
        }

        emit_line(description.mid(start, end - start));
        // A word cut exactly at the limit can be followed by a space, which would otherwise indent
        // the next line.
        if ( next < size && description[next].isSpace() )
            ++next;
        start = i = next;
        count = 0;
        space = -1;
    }

    // Name lines left over when the description is shorter, or empty, still have to be printed.
    for ( ; names_used < name_lines.size(); ++names_used )
        text += QStringLiteral("  ") + name_lines[names_used] + '\n';
    return text;
}

} // namespace app::cli
