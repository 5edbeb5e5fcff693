#pragma once

// The whole run of caprun: options, framework start, profile, consumer and
// graph set-up, then a query, a project file, or playback under keyboard
// transport, and shut-down with the exit status.

extern "C" int SDL_main(int argc, char** argv);

/// Prints the usage text with `program` as the program name.
void print_usage(const char* program);
/// Prints the version text.
void print_version();
