#pragma once

#include <QStringList>

#include "app/cli/parser.hpp"

namespace orvanth::gui {

/// The editor's command line: every option with its group, value name, default and help text.
app::cli::Parser cli_parser();

/// Parses the process's arguments (program path first) against `cli_parser()`.
/// Help, version and argument errors are printed here and settle the exit code.
app::cli::ParsedArguments parse_cli(const QStringList& arguments);

/**
 * Answers a command line of a lone --help or --version (or -h, -v) before any
 * application object exists, as starting one costs more than the answer; true when it
 * did, the text printed. Any other word could be one the application takes for itself
 * (-platform, -style, ...), so any other command line is left to parse_cli.
 */
bool answer_without_application(int argc, char* argv[]);

} // namespace orvanth::gui
