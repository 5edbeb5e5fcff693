#pragma once

#include <QStringList>

#include "app/cli/parser.hpp"

namespace orvanth::gui {

/// The editor's command line: every option with its group, value name, default and help text.
app::cli::Parser cli_parser();

/// Parses the process's arguments (program path first) against `cli_parser()`.
/// Help, version and argument errors are printed here and settle the exit code.
app::cli::ParsedArguments parse_cli(const QStringList& arguments);

} // namespace orvanth::gui
