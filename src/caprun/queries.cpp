/*
 * Prints the answers to -query on standard output. Listings are written as a YAML document between
 * "---" and "...", single entries are turned into YAML by the framework, and failures appear as
 * "#" lines, which YAML reads as comments. Formats and codecs are the exception: the avformat
 * consumer is started with "list" as a setting and does the listing itself.
 */
#include "caprun/queries.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Missing metadata or a missing tag list means visible. The tag must be exactly "Hidden",
// including its case.
bool is_hidden(caprivo_properties metadata)
{
    if ( !metadata )
        return false;
    auto tags = static_cast<caprivo_properties>(caprivo_properties_get_data(metadata, "tags", nullptr));
    if ( !tags )
        return false;
    const int count = caprivo_properties_count(tags);
    for ( int i = 0; i < count; ++i )
    {
        const char* tag = caprivo_properties_get_value(tags, i);
        if ( tag && std::strcmp(tag, "Hidden") == 0 )
            return true;
    }
    return false;
}

// The text is a heap block owned by the caller, hence the free, which accepts null as well.
void print_yaml(caprivo_properties properties)
{
    char* text = caprivo_properties_serialise_yaml(properties);
    if ( text )
        std::printf("%s", text);
    std::free(text);
}

// Reads the list without taking it over; the caller closes it.
void print_names(caprivo_properties list, const char* header)
{
    std::printf("---\n%s:\n", header);
    const int count = caprivo_properties_count(list);
    for ( int i = 0; i < count; ++i )
        std::printf("  - %s\n", caprivo_properties_get_name(list, i));
    std::printf("...\n");
}

// Takes ownership of the list and closes it on both paths. The entry is looked up inside that
// list, so it has to be printed before the close.
void print_entry(caprivo_properties list, const char* kind, const char* id)
{
    auto entry = static_cast<caprivo_properties>(caprivo_properties_get_data(list, id, nullptr));
    if ( entry )
        print_yaml(entry);
    else
        std::printf("# No metadata for %s \"%s\"\n", kind, id);
    caprivo_properties_close(list);
}

// Only the failure text is printed here. Setting the property to "list" before the start makes the
// start print the choices instead of encoding, so no producer is connected.
void list_from_avformat(const char* property, const char* failure)
{
    caprivo_consumer consumer = caprivo_factory_consumer(nullptr, "avformat", nullptr);
    if ( !consumer )
    {
        std::printf("%s", failure);
        return;
    }
    caprivo_properties_set(consumer, property, "list");
    caprivo_consumer_start(consumer);
    caprivo_consumer_close(consumer);
}

} // namespace

// The services list is not closed here, unlike the profile and preset lists. An unknown type
// returns before anything is printed, so no header appears without a list.
void query_services(caprivo_repository repository, int type)
{
    caprivo_properties services;
    const char* header;
    switch ( type )
    {
        case caprivo_type_producer: services = caprivo_repository_producers(repository); header = "producers"; break;
        case caprivo_type_filter: services = caprivo_repository_filters(repository); header = "filters"; break;
        case caprivo_type_transition: services = caprivo_repository_transitions(repository); header = "transitions"; break;
        case caprivo_type_consumer: services = caprivo_repository_consumers(repository); header = "consumers"; break;
        case caprivo_type_link: services = caprivo_repository_links(repository); header = "links"; break;
        default: return;
    }
    std::printf("---\n%s:\n", header);
    const int count = caprivo_properties_count(services);
    for ( int i = 0; i < count; ++i )
    {
        const char* id = caprivo_properties_get_name(services, i);
        // The metadata of each service is fetched just to leave out those tagged as hidden.
        if ( !is_hidden(caprivo_repository_metadata(repository, type, id)) )
            std::printf("  - %s\n", id);
    }
    std::printf("...\n");
}

// Prints a comment line when the identifier is unknown, so the output still reads as YAML.
void query_metadata(caprivo_repository repository, int type, const char* type_name, const char* id)
{
    caprivo_properties metadata = caprivo_repository_metadata(repository, type, id);
    if ( !metadata )
    {
        std::printf("# No metadata for %s \"%s\"\n", type_name, id);
        return;
    }
    print_yaml(metadata);
}

void query_profiles()
{
    caprivo_properties list = caprivo_profile_list();
    print_names(list, "profiles");
    caprivo_properties_close(list);
}

void query_presets()
{
    caprivo_properties list = caprivo_repository_presets();
    print_names(list, "presets");
    caprivo_properties_close(list);
}

// print_entry closes the list that is made here.
void query_profile(const char* id)
{
    print_entry(caprivo_profile_list(), "profile", id);
}

void query_preset(const char* id)
{
    print_entry(caprivo_repository_presets(), "preset", id);
}

// The "f" property selects the container format; the codec queries below differ only in the
// property they set.
void query_formats()
{
    list_from_avformat("f", "# No formats - failed to load avformat consumer\n");
}

void query_acodecs()
{
    list_from_avformat("acodec", "# No audio codecs - failed to load avformat consumer\n");
}

void query_vcodecs()
{
    list_from_avformat("vcodec", "# No video codecs - failed to load avformat consumer\n");
}
