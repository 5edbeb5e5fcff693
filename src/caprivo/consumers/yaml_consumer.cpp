/*
 * Does all its work in open(), which describes the connected graph, turns the description into
 * YAML text and writes that out.
 */
#include "caprivo/consumers/yaml_consumer.hpp"

#include <cstdio>
#include <cstdlib>

#include "caprivo/producers/playlist.hpp"

namespace caprivo {

YamlConsumer::YamlConsumer(caprivo_profile profile) : Consumer(profile)
{
    set_text("caprivo_service", "yaml");
}

bool YamlConsumer::open(std::string& error)
{
    // Only a playlist can be described, so any other connected producer, or none, ends in an
    // error.
    auto* graph = dynamic_cast<Playlist*>(connected());
    if ( !graph )
    {
        error = "no graph to serialise";
        return false;
    }
    caprivo_properties description = graph->describe();
    char* text = caprivo_properties_serialise_yaml(description);
    caprivo_properties_close(description);
    const std::string target = text_copy("target");
    FILE* out = target.empty() ? stdout : std::fopen(target.c_str(), "w");
    if ( !out )
    {
        std::free(text);
        error = "cannot open \"" + target + "\" for writing";
        return false;
    }
    const bool written = std::fputs(text, out) >= 0;
    std::free(text);
    // Buffered text may fail to reach the disk only at this point, so the result counts as much as
    // that of fputs. Standard output is flushed but left open for the rest of the process.
    const bool closed = out == stdout ? std::fflush(out) == 0 : std::fclose(out) == 0;
    if ( !written || !closed )
    {
        error = "cannot write \"" + (target.empty() ? std::string("standard output") : target) + "\"";
        return false;
    }
    return true;
}

} // namespace caprivo
