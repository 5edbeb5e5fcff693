/*
 * Prints the command-line help and the version notice to standard output. The help comes from a
 * table of option and description pairs, printed from top to bottom in row order, so listing
 * another option takes only another row. One row of null pointers holds the place of a line that
 * does not fit the two columns, and the printing loop puts a separate text there. Neither function
 * keeps state or ends the program; what happens afterwards is up to the caller.
 */
#include <cstdio>

#include "caprun/driver.hpp"

namespace {

constexpr const char* help_address = "https://orvanth.org/caprun";
constexpr const char* version_address = "https://orvanth.org/";
constexpr const char* program_version = "7.0.0";

// One line of the help. The pointers refer to string literals; a null option marks the place of
// the continuation line, and the description is then not read.
struct OptionLine
{
    const char* option;
    const char* description;
};

// The null row has to stay directly below -loglevel, because the text printed in its place carries
// on that option's list of levels. An option text may have up to 40 characters; a longer one is
// printed whole and pushes its description out of line.
constexpr OptionLine option_lines[] = {
    {"-attach filter[:arg] [name=value]*", "Attach a filter to the output"},
    {"-attach-cut filter[:arg] [name=value]*", "Attach a filter to a cut"},
    {"-attach-track filter[:arg] [name=value]*", "Attach a filter to a track"},
    {"-attach-clip filter[:arg] [name=value]*", "Attach a filter to a producer"},
    {"-audio-track | -hide-video", "Add an audio-only track"},
    {"-blank frames", "Add blank silence to a track"},
    {"-chain id[:arg] [name=value]*", "Add a producer as a chain"},
    {"-consumer id[:arg] [name=value]*", "Set the consumer (sink)"},
    {"-debug", "Set the logging level to debug"},
    {"-filter filter[:arg] [name=value]*", "Add a filter to the current track"},
    {"-getc", "Get keyboard input using getc"},
    {"-group [name=value]*", "Apply properties repeatedly"},
    {"-help", "Show this message"},
    {"-jack", "Enable JACK transport synchronization"},
    {"-join clips", "Join multiple clips into one cut"},
    {"-link id[:arg] [name=value]*", "Add a link to a chain"},
    {"-loglevel \"quiet\" | \"panic\" | \"fatal\" |", "Set the logging level (least to most)"},
    {nullptr, nullptr},
    {"-mix length", "Add a mix between the last two cuts"},
    {"-mixer transition", "Add a transition to the mix"},
    {"-null-track | -hide-track", "Add a hidden track"},
    {"-profile name", "Set the processing settings"},
    {"-progress", "Display progress along with position"},
    {"-query", "List all of the registered services"},
    {"-query \"consumers\" | \"consumer\"=id", "List consumers or show info about one"},
    {"-query \"filters\" | \"filter\"=id", "List filters or show info about one"},
    {"-query \"links\" | \"link\"=id", "List links or show info about one"},
    {"-query \"producers\" | \"producer\"=id", "List producers or show info about one"},
    {"-query \"transitions\" | \"transition\"=id", "List transitions, show info about one"},
    {"-query \"profiles\" | \"profile\"=id", "List profiles, show info about one"},
    {"-query \"presets\" | \"preset\"=id", "List presets, show info about one"},
    {"-query \"formats\"", "List audio/video formats"},
    {"-query \"audio_codecs\"", "List audio codecs"},
    {"-query \"video_codecs\"", "List video codecs"},
    {"-quiet", "Set the logging level to quiet"},
    {"-remove", "Remove the most recent cut"},
    {"-repeat times", "Repeat the last cut"},
    {"-repository path", "Set the directory of Caprivo modules"},
    {"-serialise [filename]", "Write the commands to a text file"},
    {"-setlocale", "Make numeric strings locale-sensitive"},
    {"-silent", "Do not display position/transport"},
    {"-split relative-frame", "Split the last cut into two cuts"},
    {"-swap", "Rearrange the last two cuts"},
    {"-track", "Add a track"},
    {"-transition id[:arg] [name=value]*", "Add a transition"},
    {"-verbose", "Set the logging level to verbose"},
    {"-timings", "Set the logging level to timings"},
    {"-version", "Show the version and copyright"},
    {"-video-track | -hide-audio", "Add a video-only track"},
};

// Descriptions start at the 44th character: two blanks and a 41-character option column.
constexpr int option_column = 41;
// Kept out of the table because it is wider than the option column and has no description of its
// own.
constexpr const char* loglevel_continuation = "\"error\" | \"warning\" | \"info\" | \"verbose\" | \"debug\" | \"timings\"";

} // namespace

void print_usage(const char* program)
{
    // The name is printed with %s, so it must be a terminated string and not null.
    std::printf("Usage: %s [options] [producer [name=value]* ]+\n", program);
    std::printf("Options:\n");
    for ( const auto& line : option_lines )
    {
        // The twelve blanks are the margin of two plus the ten characters of "-loglevel ", which
        // puts the first continued level right under "quiet".
        if ( !line.option )
            std::printf("            %s\n", loglevel_continuation);
        else
            std::printf("  %-*s %s\n", option_column - 1, line.option, line.description);
    }
    std::printf("For more help: <%s>\n", help_address);
}

void print_version()
{
    std::printf("caprun %s\n"
                "Copyright (C) the orvanth developers <%s>\n"
                "This is free software; see the source for copying conditions.  There is NO\n"
                "warranty; not even for MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.\n",
                program_version, version_address);
}
