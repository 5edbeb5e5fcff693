#pragma once

#include "app/cli/parsed_arguments.hpp"

namespace orvanth::gui {

class OrvanthApp;

/// Runs the headless operations the command line asks for: the format lists,
/// conversion to another format and frame rendering. When it ran one, or the
/// parse already ended the run, `args` carries the exit code and no window opens.
void cli_main(OrvanthApp& application, app::cli::ParsedArguments& args);

} // namespace orvanth::gui
