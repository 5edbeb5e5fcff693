/*
 * Describes the framework's services from one static table and makes producers and consumers by
 * identifier. caprivo_factory_init builds the shared Repository from that table, with a listing
 * per service kind and a metadata tree per service, and the lookup calls hand out pointers into
 * it. The factories do not consult the table but compare identifiers in their own branches, so a
 * new service needs both a row and a branch. One mutex guards the shared repository pointer and
 * the module folder; the lookups take no lock.
 */
#include "caprivo/core/repository.hpp"

#include <map>
#include <mutex>
#include <vector>

#include <sys/stat.h>

#include "caprivo/consumers/avformat_consumer.hpp"
#include "caprivo/consumers/multi_consumer.hpp"
#include "caprivo/consumers/null_consumer.hpp"
#include "caprivo/consumers/sdl2_consumer.hpp"
#include "caprivo/consumers/yaml_consumer.hpp"
#include "caprivo/core/log.hpp"
#include "caprivo/core/properties.hpp"
#include "caprivo/producers/graph_builder.hpp"
#include "caprivo/producers/playlist.hpp"

namespace caprivo {

namespace {

struct Parameter
{
    const char* identifier;
    const char* type;
    const char* description;
};

// The pair of type and identifier has to be unique, because Repository files the metadata under
// it. "avformat" can stand twice, once as a consumer and once as a producer.
struct Service
{
    int type;
    const char* identifier;
    const char* title;
    const char* description;
    std::vector<const char*> tags;
    std::vector<Parameter> parameters;
};

// Built on the first call and kept until the program ends. "color" and "colour" have a row each
// because lookups go by exact spelling.
const std::vector<Service>& services()
{
    static const std::vector<Service> table = {
        {caprivo_type_consumer, "avformat", "Encoder", "Encodes to a file through FFmpeg's libraries",
         {"Audio", "Video"},
         {{"target", "string", "The file to write"},
          {"f", "string", "Container format, or \"list\" to list them"},
          {"vcodec", "string", "Video codec, or \"list\" to list them"},
          {"acodec", "string", "Audio codec, or \"list\" to list them"},
          {"vb", "string", "Video bit rate, such as 2M"},
          {"ab", "string", "Audio bit rate, such as 128k"},
          {"pix_fmt", "string", "Pixel format of the video"},
          {"an", "integer", "1 to write no audio"},
          {"vn", "integer", "1 to write no video"}}},
        {caprivo_type_consumer, "multi", "Multiple outputs", "Feeds the numbered consumers from one graph",
         {"Audio", "Video"}, {}},
        {caprivo_type_consumer, "null", "Null", "Plays in real time and discards the frames", {"Audio", "Video"}, {}},
        {caprivo_type_consumer, "sdl2", "SDL2", "Plays in a window with sound", {"Audio", "Video"},
         {{"window_width", "integer", "Width of the window"},
          {"window_height", "integer", "Height of the window"},
          {"audio_off", "integer", "1 to play no sound"}}},
        {caprivo_type_consumer, "sdl2_audio", "SDL2 audio", "Plays the sound alone", {"Audio"}, {}},
        {caprivo_type_consumer, "yaml", "YAML", "Writes the graph as YAML and plays nothing", {},
         {{"target", "string", "The file to write; standard output without one"}}},
        {caprivo_type_producer, "avformat", "File", "Reads a media file through FFmpeg's libraries",
         {"Audio", "Video"}, {{"resource", "string", "The file to read"}}},
        {caprivo_type_producer, "caprun", "Command line", "Builds a graph from command-line words",
         {"Hidden"}, {}},
        {caprivo_type_producer, "color", "Colour", "A plain colour with silence", {"Video"},
         {{"resource", "string", "A colour name, #rrggbb, #aarrggbb or 0xrrggbbaa"}}},
        {caprivo_type_producer, "colour", "Colour", "A plain colour with silence", {"Video"},
         {{"resource", "string", "A colour name, #rrggbb, #aarrggbb or 0xrrggbbaa"}}},
    };
    return table;
}

const char* type_word(int type)
{
    switch ( type )
    {
        case caprivo_type_producer: return "producer";
        case caprivo_type_filter: return "filter";
        case caprivo_type_transition: return "transition";
        case caprivo_type_consumer: return "consumer";
        case caprivo_type_link: return "link";
    }
    return "service";
}

// Stores the words under their indexes as text keys: {"Audio", "Video"} becomes 0=Audio and
// 1=Video, and no words give an empty list, not null. The caller owns the result.
caprivo_properties list_of(const std::vector<const char*>& words)
{
    caprivo_properties list = caprivo_properties_new();
    for ( std::size_t i = 0; i < words.size(); ++i )
        caprivo_properties_set(list, std::to_string(i).c_str(), words[i]);
    return list;
}

// The caller owns the returned root. A value outside the known kinds gets the type word "service".
caprivo_properties metadata_of(const Service& service)
{
    caprivo_properties meta = caprivo_properties_new();
    caprivo_properties_set(meta, "schema_version", "7.0");
    caprivo_properties_set(meta, "type", type_word(service.type));
    caprivo_properties_set(meta, "identifier", service.identifier);
    caprivo_properties_set(meta, "title", service.title);
    caprivo_properties_set(meta, "description", service.description);
    // Passing caprivo_properties_close along with the nested list ties its release to meta, so it
    // must not be closed here as well.
    caprivo_properties_set_data(meta, "tags", list_of(service.tags), 0, caprivo_properties_close, nullptr);
    caprivo_properties parameters = caprivo_properties_new();
    for ( std::size_t i = 0; i < service.parameters.size(); ++i )
    {
        caprivo_properties parameter = caprivo_properties_new();
        caprivo_properties_set(parameter, "identifier", service.parameters[i].identifier);
        caprivo_properties_set(parameter, "type", service.parameters[i].type);
        caprivo_properties_set(parameter, "description", service.parameters[i].description);
        caprivo_properties_set_data(parameters, std::to_string(i).c_str(), parameter, 0, caprivo_properties_close,
                                    nullptr);
    }
    caprivo_properties_set_data(meta, "parameters", parameters, 0, caprivo_properties_close, nullptr);
    return meta;
}

/// The repository: one listing per service kind, and the metadata of each service.
struct Repository : caprivo_properties_s
{
    Repository()
    {
        // Listings are made before the table is read. Filters, transitions and links have no rows,
        // so without this step a lookup would give null for them instead of an empty listing.
        for ( int type : {caprivo_type_producer, caprivo_type_filter, caprivo_type_transition,
                          caprivo_type_consumer, caprivo_type_link} )
            listings[type] = caprivo_properties_new();
        for ( const auto& service : services() )
        {
            caprivo_properties_set(listings[service.type], service.identifier, service.identifier);
            metadata[{service.type, service.identifier}] = metadata_of(service);
        }
    }

    // Closes what the constructor made. Handles given out by the lookups are borrowed from these
    // maps and must not be used afterwards.
    ~Repository() override
    {
        for ( auto& [type, listing] : listings )
            caprivo_properties_close(listing);
        for ( auto& [key, meta] : metadata )
            caprivo_properties_close(meta);
    }

    std::map<int, caprivo_properties> listings;
    std::map<std::pair<int, std::string>, caprivo_properties> metadata;
};

// Guards repository and directory. It is not recursive, so code that runs while it is held must
// not call repository_directory or the factory's init and close.
std::mutex repository_mutex;
Repository* repository = nullptr;
std::string directory;

// Shared body of the five listing calls. A null handle, one of another class or an unknown type
// gives null. The result stays owned by the repository, so callers must not close it.
caprivo_properties listing(caprivo_repository self, int type)
{
    auto* repo = dynamic_cast<Repository*>(self);
    if ( !repo )
        return nullptr;
    auto found = repo->listings.find(type);
    return found == repo->listings.end() ? nullptr : found->second;
}

struct PresetValues
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> values;
};

// The value names are parameters of the avformat consumer, and numbers are kept as text: "wav"
// sets vn to 1, which writes no video.
const std::vector<PresetValues> presets = {
    {"consumer/avformat/mkv-ffv1", {{"f", "matroska"}, {"vcodec", "ffv1"}, {"acodec", "pcm_s16le"}}},
    {"consumer/avformat/mp4-mpeg4", {{"f", "mp4"}, {"vcodec", "mpeg4"}, {"acodec", "aac"}, {"vb", "4M"}}},
    {"consumer/avformat/webm-vp8", {{"f", "webm"}, {"vcodec", "libvpx"}, {"acodec", "libopus"}, {"vb", "2M"}}},
    {"consumer/avformat/wav", {{"f", "wav"}, {"acodec", "pcm_s16le"}, {"vn", "1"}}},
};

} // namespace

// Returns a copy made under the lock, so a later init or close cannot change the string while the
// caller reads it.
std::string repository_directory()
{
    std::lock_guard lock(repository_mutex);
    return directory;
}

// The caller owns the new object. The two SDL2 identifiers share a class and differ in the
// constructor flag.
Consumer* make_consumer(caprivo_profile profile, const std::string& id, const std::string& argument, bool has_argument)
{
    Consumer* made = nullptr;
    if ( id == "avformat" )
        made = new AvformatConsumer(profile);
    else if ( id == "sdl2" )
        made = new Sdl2Consumer(profile, true);
    else if ( id == "sdl2_audio" )
        made = new Sdl2Consumer(profile, false);
    else if ( id == "null" )
        made = new NullConsumer(profile);
    else if ( id == "multi" )
        made = new MultiConsumer(profile);
    else if ( id == "yaml" )
        made = new YamlConsumer(profile);
    // The flag tells an empty argument from none: an empty one still sets "target", while none
    // leaves the property as the constructor left it.
    if ( made && has_argument )
        made->set_text("target", argument);
    return made;
}

} // namespace caprivo

using namespace caprivo;

extern "C" {

// Checks the folder before changing any state, so a failed call leaves an earlier repository and
// folder in place. A null folder keeps the current one, and a repeated call returns the repository
// that already exists.
caprivo_repository caprivo_factory_init(const char* folder)
{
    std::lock_guard lock(repository_mutex);
    if ( folder )
    {
        struct stat info{};
        if ( stat(folder, &info) != 0 || !S_ISDIR(info.st_mode) )
        {
            log(caprivo_log_error, "the module folder \"%s\" does not exist", folder);
            return nullptr;
        }
        directory = folder;
    }
    if ( !repository )
        repository = new Repository;
    apply_library_log_level();
    return repository;
}

// After this, init can be called again and builds a new repository. A second close in a row finds
// null and closes nothing.
void caprivo_factory_close(void)
{
    std::lock_guard lock(repository_mutex);
    if ( repository )
        caprivo_properties_close(repository);
    repository = nullptr;
    directory.clear();
}

// The meaning of input depends on the service: an array of words for "caprun", which is also the
// default for a null service, and a single string for the others. Returns null on failure.
caprivo_producer caprivo_factory_producer(caprivo_profile profile, const char* service, const void* input)
{
    if ( !profile )
        return nullptr;
    const std::string id = service ? service : "caprun";
    std::string error;
    caprivo_producer made = nullptr;
    // A colour goes on as a prefixed resource, so "red" becomes "colour:red" and a null input
    // becomes "colour:".
    if ( id == "caprun" )
        made = build_graph(profile, static_cast<const char* const*>(input), error);
    else if ( id == "colour" || id == "color" )
        made = make_producer(profile, "colour:" + std::string(input ? static_cast<const char*>(input) : ""), error);
    else if ( id == "avformat" && input )
        made = make_producer(profile, static_cast<const char*>(input), error);
    else
        error = "no producer service \"" + id + "\"";
    if ( !made && !error.empty() )
        log(caprivo_log_error, "%s", error.c_str());
    return made;
}

// A null input becomes an empty string plus a false flag, because a std::string cannot be built
// from a null pointer.
caprivo_consumer caprivo_factory_consumer(caprivo_profile profile, const char* id, const void* input)
{
    const auto* argument = static_cast<const char*>(input);
    Consumer* made = make_consumer(profile, id ? id : "sdl2", argument ? argument : "", argument != nullptr);
    if ( !made )
        log(caprivo_log_error, "no consumer service \"%s\"", id ? id : "sdl2");
    return made;
}

// No identifier is matched, so the result is null whatever is asked for, and the message is
// verbose rather than an error.
caprivo_filter caprivo_factory_filter(caprivo_profile, const char* id, const void*)
{
    log(caprivo_log_verbose, "no filter service \"%s\"", id ? id : "");
    return nullptr;
}

void caprivo_filter_close(void* filter)
{
    caprivo_properties_close(filter);
}

caprivo_properties caprivo_repository_consumers(caprivo_repository self)
{
    return listing(self, caprivo_type_consumer);
}

caprivo_properties caprivo_repository_filters(caprivo_repository self)
{
    return listing(self, caprivo_type_filter);
}

caprivo_properties caprivo_repository_links(caprivo_repository self)
{
    return listing(self, caprivo_type_link);
}

caprivo_properties caprivo_repository_producers(caprivo_repository self)
{
    return listing(self, caprivo_type_producer);
}

caprivo_properties caprivo_repository_transitions(caprivo_repository self)
{
    return listing(self, caprivo_type_transition);
}

// The metadata is borrowed from the repository. The null check on id has to come before the
// lookup, whose key holds a std::string.
caprivo_properties caprivo_repository_metadata(caprivo_repository self, int type, const char* id)
{
    auto* repo = dynamic_cast<Repository*>(self);
    if ( !repo || !id )
        return nullptr;
    auto found = repo->metadata.find({type, id});
    return found == repo->metadata.end() ? nullptr : found->second;
}

// Needs no repository and builds a fresh list at each call, so unlike the listings the result
// belongs to the caller, who closes it.
caprivo_properties caprivo_repository_presets(void)
{
    caprivo_properties list = caprivo_properties_new();
    for ( const auto& preset : presets )
    {
        caprivo_properties values = caprivo_properties_new();
        for ( const auto& [name, value] : preset.values )
            caprivo_properties_set(values, name, value);
        caprivo_properties_set_data(list, preset.name, values, 0, caprivo_properties_close, nullptr);
    }
    return list;
}

} // extern "C"
