/*
 * Holds the command-line options in one table and runs it in two ways: over the full argument
 * list, or, before an application object exists, over a lone help or version word. Both ways build
 * a fresh parser from that table, so the options they know cannot differ. The early way comes
 * first; when it returns false it has parsed nothing, and the full way has to follow.
 */
#include "gui/cli/parse_cli.hpp"

#include <QApplication>

#include "app/app_info.hpp"

namespace orvanth::gui {

namespace {

// Looks the text up in the "QApplication" context, so translations of these strings must be filed
// under that name. Without an application object or a translator Qt returns the source text, so
// this also works for the early help.
QString tr(const char* text)
{
    return QApplication::translate("QApplication", text);
}

} // namespace

app::cli::Parser cli_parser()
{
    using app::cli::Argument;

    app::cli::Parser parser(orvanth::AppInfo::instance().description());

    parser.add_group(tr("Informational Options"));
    parser.add_argument({{"--help", "-h"}, tr("Show this help and exit"), Argument::ShowHelp});
    parser.add_argument({{"--version", "-v"}, tr("Show version information and exit"), Argument::ShowVersion});

    parser.add_group(tr("Options"));
    parser.add_argument({{"file"}, tr("File to open")});
    parser.add_argument({{"--trace"}, tr("When opening image files, trace them instead of embedding")});

    parser.add_group(tr("GUI Options"));
    parser.add_argument({{"--default-ui"}, tr("If present, doesn't restore the main window state")});
    parser.add_argument({{"--ipc"},
        tr("Specify the name of the local socket/named pipe to connect to a host application."),
        Argument::String, {}, "IPC-NAME"});
    parser.add_argument({{"--window-size"}, tr("Use a specific size for the main window"),
        Argument::Size, {}, "WIDTHxHEIGHT"});
    parser.add_argument({{"--window-id"}, tr("Print the window id")});
    parser.add_argument({{"--debug"}, tr("Enables the debug menu")});

    parser.add_group(tr("Export Options"));
    parser.add_argument({{"--export", "-o"},
        tr("Export the input file to the given file instead of starting the GUI"),
        Argument::String, {}, "EXPORT-FILENAME"});
    parser.add_argument({{"--export-format", "-f"},
        tr("Specify the format for --export. If omitted it's determined based on the file name. "
           "See --export-format-list for a list of supported formats."),
        Argument::String, {}, "EXPORT-FORMAT"});
    parser.add_argument({{"--export-format-list"}, tr("Shows possible values for --export-format"),
        Argument::Flag});

    parser.add_group(tr("Render Frame Options"));
    parser.add_argument({{"--render", "-r"},
        tr("Render frames the input file to the given file instead of starting the GUI"),
        Argument::String, {}, "RENDER-FILENAME"});
    parser.add_argument({{"--render-format"},
        tr("Specify the format for --render. If omitted it's determined based on the file name. "
           "See --render-format-list for a list of supported formats."),
        Argument::String, {}, "RENDER-FORMAT"});
    // A string and not a number, because `all` is accepted besides a frame number; the default is
    // therefore the text "0".
    parser.add_argument({{"--frame"}, tr("Frame number to render, use `all` to render all frames"),
        Argument::String, QStringLiteral("0"), "FRAME"});
    parser.add_argument({{"--render-format-list"}, tr("Shows possible values for --render-format"),
        Argument::Flag});

    return parser;
}

app::cli::ParsedArguments parse_cli(const QStringList& arguments)
{
    // Parsing starts at index 1, since index 0 holds the program path.
    return cli_parser().parse(arguments, 1);
}

bool answer_without_application(int argc, char* argv[])
{
    if ( argc != 2 )
        return false;
    const QString word = QString::fromLocal8Bit(argv[1]);
    app::cli::Parser parser = cli_parser();
    const app::cli::Argument* option = parser.option_from_arg(word);
    // A word the table does not know and a known option of another type, such as --debug, both go
    // back to the caller.
    if ( !option || (option->type != app::cli::Argument::ShowHelp && option->type != app::cli::Argument::ShowVersion) )
        return false;
    // The application would read its arguments the same way.
    parser.program = QString::fromLocal8Bit(argv[0]);
    // Rebuilds the layout of argv, program at 0 and word at 1, to fit the same start index as in
    // parse_cli.
    parser.parse({parser.program, word}, 1);
    return true;
}

} // namespace orvanth::gui
