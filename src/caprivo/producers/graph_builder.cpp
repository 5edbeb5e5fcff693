/*
 * Turns command-line words into a Playlist. build_graph walks a word list: options are skipped or
 * refused, name=value words go to the latest producer, or to the playlist before there is one, and
 * other words become producers through make_producer. A new producer stays pending until the next
 * producer word or the end, because append reads its in and out points and its properties must be
 * set by then. Project files are expanded in place into the same list.
 */
#include "caprivo/producers/graph_builder.hpp"

#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include "caprivo/producers/avformat_producer.hpp"
#include "caprivo/producers/colour_producer.hpp"
#include "caprivo/producers/playlist.hpp"

namespace caprivo {

namespace {

// Project files may name other project files; a loop must end.
constexpr int max_project_files = 64;

// These take the following word with them, whatever it looks like.
const std::set<std::string> options_with_value = {"-profile", "-serialise", "-loglevel"};

const std::set<std::string> flag_options = {
    "-progress", "-progress2", "-silent", "-quiet", "-verbose", "-timings", "-debug",
    "-abort", "-getc", "-setlocale", "-jack", "-version", "--version", "-query",
};

const std::set<std::string> unsupported_options = {
    "-attach", "-attach-cut", "-attach-track", "-attach-clip", "-audio-track", "-hide-video",
    "-blank", "-chain", "-filter", "-group", "-join", "-link", "-mix", "-mixer", "-null-track",
    "-hide-track", "-remove", "-repeat", "-split", "-swap", "-track", "-transition",
    "-video-track", "-hide-audio",
};

bool ends_with(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Each non-empty line is one word, spaces included, so a path with blanks needs no quotes.
// Carriage returns at line ends are dropped.
bool read_project(const std::string& path, std::vector<std::string>& words)
{
    std::ifstream file(path);
    if ( !file )
        return false;
    for ( std::string line; std::getline(file, line); )
    {
        if ( !line.empty() && line.back() == '\r' )
            line.pop_back();
        if ( !line.empty() )
            words.push_back(line);
    }
    return true;
}

} // namespace

// A prefix counts as a service just for the three names tested below; any other colon stays part
// of the path. "colour:red" gives a red ColourProducer, while "a:b.mp4" is opened whole as a media
// file.
caprivo_producer make_producer(caprivo_profile profile, const std::string& word, std::string& error)
{
    std::string service;
    std::string argument = word;
    const auto colon = word.find(':');
    if ( colon != std::string::npos )
    {
        const std::string head = word.substr(0, colon);
        if ( head == "colour" || head == "color" || head == "avformat" )
        {
            service = head;
            argument = word.substr(colon + 1);
        }
    }
    if ( service == "colour" || service == "color" )
    {
        std::uint32_t rgba = 0;
        // Checking the colour here makes a bad word fail the build with a message instead of
        // failing at fetch. An empty argument counts as black, as in the constructor.
        if ( !ColourProducer::parse_colour(argument.empty() ? "black" : argument, rgba) )
        {
            error = "unknown colour \"" + argument + "\"";
            return nullptr;
        }
        return new ColourProducer(profile, argument);
    }
    return AvformatProducer::open(profile, argument, error);
}

Playlist* build_graph(caprivo_profile profile, const char* const* words, std::string& error)
{
    std::vector<std::string> given;
    for ( ; words && *words; ++words )
        given.emplace_back(*words);
    std::vector<std::string> list = given;
    int projects_read = 0;

    auto* graph = new Playlist(profile);
    caprivo_properties_s* last = graph;
    Producer* pending = nullptr;
    // Until append takes it, a pending producer belongs to this function and must be closed apart
    // from the graph.
    auto fail = [&](const std::string& message) {
        error = message;
        if ( pending )
            caprivo_properties_close(pending);
        caprivo_properties_close(graph);
        return nullptr;
    };

    for ( std::size_t i = 0; i < list.size(); ++i )
    {
        // A copy, because inserting a project file's words can reallocate the list while the word
        // is still in use.
        const std::string word = list[i];
        const bool has_next = i + 1 < list.size();
        if ( options_with_value.count(word) )
        {
            if ( has_next )
                ++i;
            continue;
        }
        if ( word == "-repository" )
        {
            // The directory is optional: a following word that starts with '-' is left for the
            // next round.
            if ( has_next && list[i + 1][0] != '-' )
                ++i;
            continue;
        }
        if ( word == "-consumer" )
        {
            if ( has_next )
                ++i;
            // The consumer's own properties must be passed over too, or they would be set on the
            // latest producer. In "-consumer x a=1 b=2 clip" the walk resumes at "clip".
            while ( i + 1 < list.size() && list[i + 1].find('=') != std::string::npos )
                ++i;
            continue;
        }
        if ( flag_options.count(word) )
            continue;
        if ( word == "-help" )
            return fail("");
        if ( unsupported_options.count(word) )
            return fail("the graph option \"" + word + "\" is not available in this build");
        // A dashed word with '=' in it isn't an option and falls through to the properties.
        if ( !word.empty() && word[0] == '-' && word.find('=') == std::string::npos )
            return fail("unknown option \"" + word + "\"");
        if ( word.find('=') != std::string::npos )
        {
            caprivo_properties_parse(last, word.c_str());
            continue;
        }
        if ( ends_with(word, ".caprun") )
        {
            // A project file stands for the words it holds.
            std::vector<std::string> words;
            // The count covers the whole build, not the nesting depth, so a file that names itself
            // stops with an error at the 65th read.
            if ( ++projects_read > max_project_files )
                return fail("too many project files, at \"" + word + "\"");
            if ( !read_project(word, words) )
                return fail("cannot open project file \"" + word + "\"");
            // Inserting right behind the current word keeps the order: "a p.caprun b", with x and
            // y in the project, continues as x, y, b.
            list.insert(list.begin() + std::ptrdiff_t(i) + 1, words.begin(), words.end());
            continue;
        }
        if ( pending )
            graph->append(pending);
        // The playlist took the old producer and may already have closed it; without this reset, a
        // failure below would close it a second time.
        pending = nullptr;
        caprivo_producer made = make_producer(profile, word, error);
        if ( !made )
            return fail(error);
        pending = static_cast<Producer*>(made);
        last = pending;
    }
    if ( pending )
        graph->append(pending);
    if ( graph->clip_count() == 0 && !given.empty() )
    {
        // A graph without playable clips still exists; its length of 0 says so.
    }
    // No close function goes with this pointer or the next: the playlist already owns the clip,
    // and "multitrack" refers to the graph itself. "group" is a new set and does bring one.
    if ( graph->clip_count() > 0 )
        graph->set_data("first_producer", graph->clip_producer(0), 0, nullptr, nullptr);
    graph->set_data("multitrack", graph, 0, nullptr, nullptr);
    graph->set_data("group", caprivo_properties_new(), 0, caprivo_properties_close, nullptr);
    return graph;
}

} // namespace caprivo
