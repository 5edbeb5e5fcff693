// caprun run as a program: usage and version texts, queries, refusals and exit statuses.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "program_run.hpp"

using caprun_test::Scratch;

namespace {

// The line feeds are dropped, and one at the very end adds no empty line: "a\nb\n" gives two
// entries. Tests that care about the final line feed look at the whole text.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for ( std::string line; std::getline(in, line); )
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(CaprunUsage, LaysOutEveryOptionInTwoColumns)
{
    Scratch scratch;
    // Without any words there is nothing to play, so the program prints its usage on standard
    // output and reports failure.
    auto result = scratch.caprun("");
    EXPECT_EQ(result.status, 1);
    auto lines = lines_of(result.out);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Usage: caprun [options] [producer [name=value]* ]+");
    EXPECT_EQ(lines[1], "Options:");
    // Searching backwards from position 0 can match only at the start, so comparing with 0 means
    // "starts with". The other tests here use the same idiom.
    EXPECT_EQ(lines.back().rfind("For more help: <", 0), 0u);
    EXPECT_EQ(lines.back().back(), '>');
    EXPECT_EQ(result.out.back(), '\n');
    bool saw_attach_track = false, saw_continuation = false;
    // Starts after the two heading lines and stops before the last one, the help line, as these do
    // not follow the column layout.
    for ( std::size_t i = 2; i + 1 < lines.size(); ++i )
    {
        const std::string& line = lines[i];
        // The second line of the -loglevel description has no option on its left. It is recognised
        // by its text, must come directly after its option, and skips the column checks, which it
        // would fail.
        if ( line.rfind("            \"error\"", 0) == 0 )
        {
            EXPECT_EQ(lines[i - 1].rfind("  -loglevel", 0), 0u);
            saw_continuation = true;
            continue;
        }
        // Fatal on purpose: the checks below index the line up to position 43, which must exist.
        ASSERT_GT(line.size(), 44u) << line;
        EXPECT_EQ(line.substr(0, 3), "  -") << line;
        // Index 42 is the blank that parts the columns and index 43 the first character of the
        // description.
        EXPECT_EQ(line[42], ' ') << line;
        EXPECT_NE(line[43], ' ') << "description must start at the 44th character: " << line;
        if ( line.rfind("  -attach-track ", 0) == 0 )
        {
            saw_attach_track = true;
            // This option fills the left column to the last place: its text with the indent is 42
            // characters long, which leaves just the one blank at index 42.
            EXPECT_EQ(line, "  -attach-track filter[:arg] [name=value]* Attach a filter to a track");
        }
    }
    // Both flags guard against a loop that passes because the special lines were never met.
    EXPECT_TRUE(saw_attach_track);
    EXPECT_TRUE(saw_continuation);
}

TEST(CaprunVersion, FirstOfQueryAndVersionWins)
{
    Scratch scratch;
    auto version = scratch.caprun("-version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("caprun ", 0), 0u);

    // The long spelling counts the same as the short one, and it may follow graph words. It stands
    // before -query, so the output has to equal that of a plain -version.
    auto long_form = scratch.caprun("colour:red --version -query");
    EXPECT_EQ(long_form.status, 0);
    EXPECT_EQ(long_form.out, version.out);

    // With the order turned round the query is answered and the version is not printed.
    auto query_first = scratch.caprun("-query consumers -version");
    EXPECT_EQ(query_first.status, 0);
    EXPECT_EQ(query_first.out.rfind("---\nconsumers:\n", 0), 0u);
}

// One query and what its output must look like. The output has to begin with expected_start; an
// empty must_hold or must_not_hold means that there is nothing to look for.
struct QueryCase
{
    const char* name;
    const char* arguments;
    const char* expected_start;
    const char* must_hold;
    const char* must_not_hold;
};

void PrintTo(const QueryCase& c, std::ostream* os)
{
    *os << c.arguments;
}

class CaprunQuery : public ::testing::TestWithParam<QueryCase>
{
};

TEST_P(CaprunQuery, PrintsYamlAndSucceeds)
{
    Scratch scratch;
    const auto& c = GetParam();
    auto result = scratch.caprun(c.arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out.rfind(c.expected_start, 0), 0u) << result.out;
    if ( *c.must_hold )
    {
        EXPECT_NE(result.out.find(c.must_hold), std::string::npos) << result.out;
    }
    // This guard is needed: an empty text is found at position 0 of any output, so the check below
    // would fail for the cases that forbid nothing.
    if ( *c.must_not_hold )
    {
        EXPECT_EQ(result.out.find(c.must_not_hold), std::string::npos) << result.out;
    }
}

// The end of the listing of all services. Finding it shows that a query fell back to that listing
// and that the hint was printed after it.
constexpr const char* all_services_tail =
    "...\n# You can query the metadata for a specific service using:\n# -query <type>=<identifier>\n"
    "# where <type> is one of: consumer, filter, producer, or transition.\n";

// No word, a following option or an unknown word all lead to the full listing. Matching is not
// equally strict: "formatsX" still lists the formats, while "video_codecsX" is unknown and falls
// back. The producer caprun is left out of the lists but its metadata can be asked for by name. A
// name that isn't found gives a comment line, no YAML document, and still status 0.
INSTANTIATE_TEST_SUITE_P(
    Words, CaprunQuery,
    ::testing::Values(
        QueryCase{"Bare", "-query", "---\nconsumers:\n  - avformat\n", "...\n---\nfilters:\n...\n---\nlinks:\n...\n---\nproducers:\n",
                  "  - caprun\n"},
        QueryCase{"FollowedByOption", "-query -x", "---\nconsumers:\n", all_services_tail, ""},
        QueryCase{"UnknownWord", "-query bogus", "---\nconsumers:\n", "---\ntransitions:\n...\n# You can query", ""},
        QueryCase{"Producers", "-query producers", "---\nproducers:\n", "  - colour\n", "caprun"},
        QueryCase{"HiddenProducerMetadata", "-query producer=caprun", "---\n", "identifier: caprun\n", ""},
        QueryCase{"ConsumerMetadata", "-query consumer=avformat", "---\n", "  - identifier: vcodec\n", ""},
        QueryCase{"MissingFilter", "-query filter=nope", "# No metadata for filter \"nope\"\n", "", "---"},
        QueryCase{"MissingProfile", "-query profile=nope", "# No metadata for profile \"nope\"\n", "", "---"},
        QueryCase{"MissingPreset", "-query preset=nope", "# No metadata for preset \"nope\"\n", "", "---"},
        QueryCase{"Profiles", "-query profiles", "---\nprofiles:\n", "  - hd_720p_25\n", ""},
        QueryCase{"OneProfile", "-query profile=hd_720p_25", "---\n", "width: 1280\nheight: 720\n", ""},
        QueryCase{"Presets", "-query presets", "---\npresets:\n", "  - consumer/avformat/mkv-ffv1\n", ""},
        QueryCase{"FormatsWithTail", "-query formatsX", "---\nformats:\n", "  - matroska\n", ""},
        QueryCase{"AudioCodecs", "-query acodecs", "---\naudio_codecs:\n", "  - pcm_s16le\n", "  - ffv1\n"},
        QueryCase{"AudioCodecsWhole", "-query audio_codecs", "---\naudio_codecs:\n", "  - pcm_s16le\n", ""},
        QueryCase{"VideoCodecs", "-query vcodec", "---\nvideo_codecs:\n", "  - ffv1\n", "  - pcm_s16le\n"},
        QueryCase{"VideoCodecsMustMatchWhole", "-query video_codecsX", "---\nconsumers:\n", all_services_tail, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One command line with its exit status. The two texts may be empty, which matches any output.
struct StatusCase
{
    const char* name;
    const char* arguments;
    int status;
    const char* stderr_holds;
    const char* stdout_starts;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.arguments;
}

class CaprunStatus : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(CaprunStatus, EndsWithTheRightStatus)
{
    Scratch scratch;
    const auto& c = GetParam();
    auto result = scratch.caprun(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    // No guard for empty texts is needed here, unlike in the query test: an empty text is found at
    // position 0, which passes both this check and the next one.
    EXPECT_NE(result.err.find(c.stderr_holds), std::string::npos) << result.err;
    EXPECT_EQ(result.out.rfind(c.stdout_starts, 0), 0u) << result.out;
}

constexpr const char* sdl1_refusal =
    "Error: This program was linked against SDL2, which is incompatible with\nSDL1 consumers. Aborting.\n";

// The small out values keep the plays short. An SDL1 name is refused wherever it stands as a whole
// word, yet with status 0; "sdl:x=1" is not a whole match and passes. An unknown consumer is told
// but replaced by the default one, so the status stays 0. In "-loglevel colour:red" the option
// takes the colour as its own word, which leaves no graph and brings up the usage. With -abort the
// status stays what it would have been: 0 after a good play, 1 after a failed one.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaprunStatus,
    ::testing::Values(
        StatusCase{"Sdl1Consumer", "colour:red -consumer sdl", 0, sdl1_refusal, ""},
        StatusCase{"Sdl1NameAnywhere", "sdl_audio colour:red", 0, sdl1_refusal, ""},
        StatusCase{"Sdl2IsNoSdl1Name", "colour:red out=2 -consumer sdl2 -quiet", 0, "", ""},
        StatusCase{"Sdl1NameWithArgumentPasses", "colour:red out=2 -consumer null sdl:x=1 -quiet", 0, "", ""},
        StatusCase{"MissingFile", "nonexistent.mp4", 1, "cannot open \"nonexistent.mp4\"", "Usage: caprun"},
        StatusCase{"LengthZero", "colour:red length=0", 1, "", "Usage: caprun"},
        StatusCase{"UnknownColour", "colour:nocolour", 1, "unknown colour", "Usage: caprun"},
        StatusCase{"UnwritableTarget", "colour:red out=4 -consumer avformat:/no/dir/o.mkv", 1,
                   "cannot open \"/no/dir/o.mkv\" for writing", ""},
        StatusCase{"UnknownConsumerFallsBackToDefault", "colour:red out=4 -consumer nosuch -silent", 0,
                   "no consumer service \"nosuch\"", ""},
        StatusCase{"UnopenableProject", "-serialise /no/dir/p.caprun colour:red", 1,
                   "Failed to open the project file /no/dir/p.caprun", ""},
        StatusCase{"ScaleTooSmall", "colour:red out=4 -consumer null scale=0.001", 1, "outside 2 to 16384", ""},
        StatusCase{"GetcEndOfInput", "colour:red -consumer null -getc", 0, "", ""},
        StatusCase{"AbortKeepsTheStatus", "colour:red out=2 -consumer null -abort", 0, "", ""},
        StatusCase{"AbortKeepsAFailure", "colour:red out=2 -consumer avformat:/no/dir/o.mkv -abort", 1, "", ""},
        StatusCase{"LoglevelConsumesItsWord", "-loglevel colour:red", 1, "", "Usage: caprun"},
        StatusCase{"RepositoryAfterStartIsPassedOver",
                   "-profile hd_720p_25 -repository /nonexistent colour:red out=2 -consumer null", 0, "", ""},
        StatusCase{"MissingRepository", "-repository /nonexistent colour:red out=2 -consumer null", 0,
                   "the module folder \"/nonexistent\" does not exist", ""},
        StatusCase{"JackWithoutJack", "colour:red out=2 -consumer null -jack", 0, "JACK is not available", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Graph options this build doesn't provide are refused, never silently dropped.
class CaprunRefusedOption : public ::testing::TestWithParam<const char*>
{
};

TEST_P(CaprunRefusedOption, SaysSoAndFails)
{
    Scratch scratch;
    // The option stands in the middle of a line that would otherwise play, so status 1 can come
    // only from the refusal.
    auto result = scratch.caprun(std::string("colour:red out=4 ") + GetParam() + " x -consumer null");
    EXPECT_EQ(result.status, 1);
    // The message must quote the option with its dash, so the user can see which word was refused.
    EXPECT_NE(result.err.find(std::string("the graph option \"") + GetParam() + "\" is not available"),
              std::string::npos)
        << result.err;
}

INSTANTIATE_TEST_SUITE_P(Options, CaprunRefusedOption,
                         ::testing::Values("-attach", "-attach-cut", "-attach-track", "-attach-clip", "-audio-track",
                                           "-hide-video", "-blank", "-chain", "-filter", "-group", "-join", "-link",
                                           "-mix", "-mixer", "-null-track", "-hide-track", "-remove", "-repeat",
                                           "-split", "-swap", "-track", "-transition", "-video-track", "-hide-audio"),
                         [](const auto& info) {
                             // GoogleTest does not accept dashes in test names, so just letters
                             // and digits are kept: "-attach-cut" becomes attachcut. The names
                             // must stay different from one another after this, which a new entry
                             // in the list has to respect.
                             std::string name;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char may hold.
                             for ( const char* c = info.param; *c; ++c )
                                 if ( std::isalnum(static_cast<unsigned char>(*c)) )
                                     name += *c;
                             return name;
                         });

TEST(CaprunGetc, QuitKeyFromStandardInputEndsThePlay)
{
    Scratch scratch;
    // 15000 frames in real time would take ten minutes: only the key can end this quickly.
    auto result = scratch.shell("printf q | " + Scratch::program() + " colour:red -consumer null -getc");
    // A shell pipe reports the status of its last command by default, so this is the status of the
    // program and not that of printf.
    EXPECT_EQ(result.status, 0) << result.err;
}
