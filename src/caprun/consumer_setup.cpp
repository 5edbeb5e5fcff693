/*
 * Creates the consumer from the "-consumer" groups of the command line. load_consumer scans all
 * words first, then takes one of two paths: a lone group without GL effects becomes a consumer of
 * its own with its properties set directly, anything else becomes a wrapper that holds a numbered
 * property set for each group with an id. Both paths attach transport_action as a callback and
 * close the consumer the slot held before.
 */
#include "caprun/consumer_setup.hpp"

#include <cstdio>
#include <cstring>
#include <string>

#include "caprun/transport.hpp"

namespace {

constexpr std::size_t number_buffer_size = 20;

bool begins_with(const char* word, const char* head)
{
    return std::strncmp(word, head, std::strlen(head)) == 0;
}

// Whole names are compared, so "sdl2" passes.
bool is_sdl1_name(const char* word)
{
    for ( const char* name : {"sdl", "sdl_audio", "sdl_preview", "sdl_still"} )
        if ( std::strcmp(word, name) == 0 )
            return true;
    return false;
}

void set_transport_callback(caprivo_consumer consumer)
{
    caprivo_properties_set_data(consumer, "transport_callback", reinterpret_cast<void*>(&transport_action), 0,
                                nullptr, nullptr);
}

/// Hands the property words after position `i` to `target`; returns the position of the last one.
int apply_property_words(caprivo_properties target, int i, int argc, char** argv)
{
    // Stops at the first word without '=' and returns the last index used, so the caller's own ++i
    // lands on the next word. With the id at 2 and properties at 3 and 4 it returns 4.
    while ( i + 1 < argc && std::strchr(argv[i + 1], '=') )
        caprivo_properties_parse(target, argv[++i]);
    return i;
}

} // namespace

int load_consumer(caprivo_consumer* slot, caprivo_profile profile, int argc, char** argv)
{
    if ( argc < 2 )
        return 0;
    int groups = 0;
    bool gl_service = false;
    // This scan ends before the slot is touched, so a refused line leaves the existing consumer in
    // place.
    for ( int i = 1; i < argc; ++i )
    {
        if ( std::strcmp(argv[i], "-consumer") == 0 )
            ++groups;
        if ( begins_with(argv[i], "glsl.") || begins_with(argv[i], "movit.") )
            gl_service = true;
        if ( is_sdl1_name(argv[i]) )
        {
            std::fprintf(stderr, "Error: This program was linked against SDL2, which is incompatible with\n"
                                 "SDL1 consumers. Aborting.\n");
            return 1;
        }
    }
    // An "xgl" word anywhere on the line cancels the GL choice, and the number of groups alone
    // decides.
    if ( gl_service )
        for ( int i = 1; i < argc; ++i )
            if ( std::strcmp(argv[i], "xgl") == 0 )
                gl_service = false;

    if ( !gl_service && groups < 2 )
    {
        for ( int i = 1; i < argc; ++i )
        {
            if ( std::strcmp(argv[i], "-consumer") != 0 )
                continue;
            // This sits inside the loop, so a line without "-consumer" keeps the consumer already
            // in the slot.
            if ( *slot )
                caprivo_consumer_close(*slot);
            caprivo_consumer made;
            // Relies on argv ending in a null pointer, as main receives it, when "-consumer" is
            // the last word.
            if ( !argv[i + 1] )
            {
                made = caprivo_factory_consumer(profile, nullptr, nullptr);
            }
            else
            {
                std::string id = argv[i + 1];
                // The first colon splits: "avformat:out.mp4" asks for service "avformat" with
                // argument "out.mp4".
                const auto colon = id.find(':');
                if ( colon == std::string::npos )
                    made = caprivo_factory_consumer(profile, id.c_str(), nullptr);
                else
                    made = caprivo_factory_consumer(profile, id.substr(0, colon).c_str(),
                                                    id.c_str() + colon + 1);
            }
            *slot = made;
            // The slot is now null while the function still returns 0, so callers must test the
            // slot as well. The group's property words are skipped by the loop, as they don't
            // equal "-consumer".
            if ( !made )
            {
                ++i;
                continue;
            }
            set_transport_callback(made);
            i = apply_property_words(made, i + 1, argc, argv);
        }
        return 0;
    }

    if ( *slot )
        caprivo_consumer_close(*slot);
    *slot = caprivo_factory_consumer(profile, gl_service ? "qglsl" : "multi", nullptr);
    if ( !*slot )
        return 0;
    set_transport_callback(*slot);
    int n = 0;
    char number[number_buffer_size];
    for ( int i = 1; i < argc; ++i )
    {
        if ( std::strcmp(argv[i], "-consumer") != 0 )
            continue;
        // A trailing "-consumer" without an id uses up no number.
        if ( !argv[i + 1] )
            continue;
        caprivo_properties record = caprivo_properties_new();
        std::snprintf(number, sizeof number, "%d", n);
        // The wrapper gets the record before it is filled; the writes below go through the same
        // pointer.
        caprivo_properties_set_data(*slot, number, record, 0, caprivo_properties_close, nullptr);
        std::string id = argv[i + 1];
        const auto colon = id.find(':');
        if ( colon == std::string::npos )
        {
            caprivo_properties_set(record, "caprivo_service", id.c_str());
        }
        else
        {
            caprivo_properties_set(record, "caprivo_service", id.substr(0, colon).c_str());
            caprivo_properties_set(record, "target", id.c_str() + colon + 1);
        }
        // Numbers run without gaps from 0: "-consumer a -consumer b:out x=1" stores "0" with
        // service a, and "1" with service b, target out and x=1.
        ++n;
        i = apply_property_words(record, i + 1, argc, argv);
    }
    return 0;
}
