/*
 * Turns the command line into one run of the framework and returns its exit status. SDL_main scans
 * the words twice, first for -setlocale and then for the rest, settles on a profile, sets up the
 * consumer, builds the graph from the same words and sets the consumer up again on the final
 * profile. Target then decides whether the words are written out as a project or the graph plays
 * under transport(). The graph lives in the global caprun, which the key handling shares. In
 * shut-down the graph goes first, then the consumer, then the profiles it was built on, and the
 * factory last.
 */
#include "caprun/driver.hpp"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "caprivo/caprivo.hpp"
#include "caprun/console.hpp"
#include "caprun/consumer_setup.hpp"
#include "caprun/queries.hpp"
#include "caprun/transport.hpp"

namespace {

// A scaled frame must still be a picture the encoders and the window can take.
constexpr int min_scaled_size = 2;
// Both bounds hold for the size after rounding down to an even number, and for width and height
// separately.
constexpr int max_scaled_size = 16384;

constexpr int crash_signals[] = {SIGSEGV, SIGILL, SIGABRT, SIGBUS, SIGFPE};

// term_exit has to come first, because the raise ends the process. Putting the default action back
// before raising again lets the process die from the same signal, so the parent still sees the
// true cause.
void abnormal_exit_handler(int signal_number)
{
    term_exit();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Where the words of the command line go: nowhere, in which case the graph plays, or out as a
// project, in which case the consumer is never started.
enum class Target
{
    none,
    standard_output,
    file,
};

// A prefix test, not a whole-word one: "formats" begins with "format", and "filter=volume" begins
// with "filter=".
bool begins_with(const char* word, const char* head)
{
    return std::strncmp(word, head, std::strlen(head)) == 0;
}

// The word must contain '=', since the result of strchr is not tested. answer_query keeps to this
// by first matching a head that ends in '='. The result points into the word itself:
// "filter=volume" gives "volume".
const char* after_equals(const char* word)
{
    return std::strchr(word, '=') + 1;
}

// Lists the five service types only; profiles, presets, formats and codecs have to be asked for by
// name.
void query_all(caprivo_repository repository)
{
    query_services(repository, caprivo_type_consumer);
    query_services(repository, caprivo_type_filter);
    query_services(repository, caprivo_type_link);
    query_services(repository, caprivo_type_producer);
    query_services(repository, caprivo_type_transition);
    std::printf("# You can query the metadata for a specific service using:\n"
                "# -query <type>=<identifier>\n"
                "# where <type> is one of: consumer, filter, producer, or transition.\n");
}

// The first match wins. Exact words for a listing are tried before the "type=identifier" forms,
// and a word that matches nothing gets the full listing, as does a missing word or one that starts
// the next option.
void answer_query(caprivo_repository repository, const char* word)
{
    if ( !word || word[0] == '-' )
        query_all(repository);
    else if ( !std::strcmp(word, "consumers") || !std::strcmp(word, "consumer") )
        query_services(repository, caprivo_type_consumer);
    else if ( !std::strcmp(word, "filters") || !std::strcmp(word, "filter") )
        query_services(repository, caprivo_type_filter);
    else if ( !std::strcmp(word, "links") || !std::strcmp(word, "link") )
        query_services(repository, caprivo_type_link);
    else if ( !std::strcmp(word, "producers") || !std::strcmp(word, "producer") )
        query_services(repository, caprivo_type_producer);
    else if ( !std::strcmp(word, "transitions") || !std::strcmp(word, "transition") )
        query_services(repository, caprivo_type_transition);
    else if ( !std::strcmp(word, "profiles") || !std::strcmp(word, "profile") )
        query_profiles();
    else if ( !std::strcmp(word, "presets") || !std::strcmp(word, "preset") )
        query_presets();
    else if ( begins_with(word, "format") )
        query_formats();
    else if ( begins_with(word, "acodec") || !std::strcmp(word, "audio_codecs") )
        query_acodecs();
    else if ( begins_with(word, "vcodec") || !std::strcmp(word, "video_codecs") )
        query_vcodecs();
    else if ( begins_with(word, "consumer=") )
        query_metadata(repository, caprivo_type_consumer, "consumer", after_equals(word));
    else if ( begins_with(word, "filter=") )
        query_metadata(repository, caprivo_type_filter, "filter", after_equals(word));
    else if ( begins_with(word, "link=") )
        query_metadata(repository, caprivo_type_link, "link", after_equals(word));
    else if ( begins_with(word, "producer=") )
        query_metadata(repository, caprivo_type_producer, "producer", after_equals(word));
    else if ( begins_with(word, "transition=") )
        query_metadata(repository, caprivo_type_transition, "transition", after_equals(word));
    else if ( begins_with(word, "profile=") )
        query_profile(after_equals(word));
    else if ( begins_with(word, "preset=") )
        query_preset(after_equals(word));
    else
        query_all(repository);
}

// Only the first letter counts, so "debug" and "d" give the same level. The final 1 stands for "no
// such level", and the caller leaves the log level alone when it gets it.
int level_for(char first)
{
    switch ( first )
    {
        case 'd': return caprivo_log_debug;
        case 'e': return caprivo_log_error;
        case 'f': return caprivo_log_fatal;
        case 'i': return caprivo_log_info;
        case 'p': return caprivo_log_panic;
        case 'q': return caprivo_log_quiet;
        case 't': return caprivo_log_timings;
        case 'v': return caprivo_log_verbose;
        case 'w': return caprivo_log_warning;
    }
    return 1;
}

// Stores the address of transport_action on the consumer, so that code holding only the consumer
// can pass keys on. No destructor is given, as there is nothing to free.
void set_transport_callback(caprivo_consumer consumer)
{
    caprivo_properties_set_data(consumer, "transport_callback", reinterpret_cast<void*>(&transport_action), 0,
                                nullptr, nullptr);
}

// Compares numerators and denominators as they are, without reducing them: 25/1 and 50/2 count as
// different rates. The is_explicit flag is left out of the comparison.
bool profiles_differ(caprivo_profile a, caprivo_profile b)
{
    return a->width != b->width || a->height != b->height || a->sample_aspect_num != b->sample_aspect_num
        || a->sample_aspect_den != b->sample_aspect_den || a->frame_rate_den != b->frame_rate_den
        || a->frame_rate_num != b->frame_rate_num || a->colorspace != b->colorspace;
}

// Gives the part after the last slash, "/usr/bin/caprun" becoming "caprun", or the whole path if
// it has no slash. The result points into the path, so it must not be freed.
const char* program_name(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

int SDL_main(int argc, char** argv)
{
    for ( int signal_number : crash_signals )
        std::signal(signal_number, abnormal_exit_handler);

    // This needs a pass of its own: -profile and -query start the framework in the middle of the
    // main scan, and by then the flag must be known even if -setlocale stands later on the line.
    bool setlocale_flag = false;
    for ( int i = 1; i < argc; ++i )
        if ( !std::strcmp(argv[i], "-setlocale") )
            setlocale_flag = true;

    Target target = Target::none;
    FILE* project = nullptr;
    const char* saved_name = nullptr;
    // Name of a project file that could not be opened. A later -serialise that opens its file
    // clears it again; otherwise the run ends with status 1 after the scan.
    const char* unopened_project = nullptr;
    const char* repository_path = nullptr;
    caprivo_repository repository = nullptr;
    caprivo_profile named_profile = nullptr;
    int progress = 0;
    bool silent = false;
    bool use_getc = false;
    bool abort_flag = false;
    bool consumer_given = false;

    // Captures by reference, so it uses the -repository path known at the moment of the call. It
    // runs on the first option that needs the framework, or after the scan if none did.
    auto init_framework = [&] {
        repository = caprivo_factory_init(repository_path);
        if ( setlocale_flag && repository )
        {
            const char* locale = std::getenv("LC_ALL");
            std::setlocale(LC_ALL, locale ? locale : "");
        }
    };

    for ( int i = 1; i < argc; ++i )
    {
        const char* word = argv[i];
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if ( !std::strcmp(word, "-serialise") )
        {
            // The name belongs to the last -serialise only, so it is forgotten before the next
            // word is looked at.
            saved_name = nullptr;
            if ( project && (!next || !std::strstr(next, ".caprun")) && (!next || next[0] == '-') )
            {
                // A later target replaces the file asked for before.
                std::fclose(project);
                project = nullptr;
            }
            if ( !next )
            {
                target = Target::standard_output;
            }
            else if ( std::strstr(next, ".caprun") )
            {
                // Closes the file of an earlier -serialise before its handle is overwritten, or
                // that handle would leak.
                if ( project )
                    std::fclose(project);
                project = std::fopen(next, "w");
                target = project ? Target::file : Target::none;
                saved_name = next;
                unopened_project = project ? nullptr : next;
                if ( !project )
                    std::fprintf(stderr, "Failed to open the project file %s: %s\n", next, std::strerror(errno));
            }
            else if ( next[0] == '-' )
            {
                target = Target::standard_output;
            }
            // The word after -serialise has been dealt with here and is not scanned as an option.
            if ( next )
                ++i;
        }
        else if ( !std::strcmp(word, "-profile") )
        {
            // The framework is started before a profile is looked up, which also fixes the
            // repository path from here on.
            if ( !repository )
                init_framework();
            if ( next && next[0] != '-' )
            {
                // When -profile is given twice the last one wins, and the earlier profile is
                // released first.
                caprivo_profile_close(named_profile);
                named_profile = caprivo_profile_init(next);
            }
            if ( next )
                ++i;
        }
        else if ( !std::strcmp(word, "-progress") )
            progress = 1;
        else if ( !std::strcmp(word, "-progress2") )
            progress = 2;
        else if ( !std::strcmp(word, "-query") )
        {
            // A query answers and ends the run at once, so words after it have no effect. A
            // -repository path must therefore stand before it.
            if ( !repository )
                init_framework();
            answer_query(repository, next);
            if ( project )
                std::fclose(project);
            caprivo_profile_close(named_profile);
            caprivo_factory_close();
            return 0;
        }
        else if ( !std::strcmp(word, "-silent") )
            silent = true;
        else if ( !std::strcmp(word, "-quiet") )
        {
            caprivo_log_set_level(caprivo_log_quiet);
            silent = true;
        }
        else if ( !std::strcmp(word, "-verbose") )
            caprivo_log_set_level(caprivo_log_verbose);
        else if ( !std::strcmp(word, "-timings") )
            caprivo_log_set_level(caprivo_log_timings);
        else if ( !std::strcmp(word, "-version") || !std::strcmp(word, "--version") )
        {
            print_version();
            if ( project )
                std::fclose(project);
            caprivo_profile_close(named_profile);
            caprivo_factory_close();
            return 0;
        }
        else if ( !std::strcmp(word, "-debug") )
            caprivo_log_set_level(caprivo_log_debug);
        else if ( !std::strcmp(word, "-loglevel") )
        {
            if ( next )
            {
                // An unknown letter gives 1 and changes nothing, but the word is still consumed as
                // the argument of -loglevel.
                const int level = level_for(next[0]);
                if ( level != 1 )
                    caprivo_log_set_level(level);
                ++i;
            }
        }
        else if ( !std::strcmp(word, "-abort") )
            abort_flag = true;
        else if ( !std::strcmp(word, "-getc") )
            use_getc = true;
        else if ( !std::strcmp(word, "-repository") && !repository )
        {
            // Reached only while the framework is not yet running, since init_framework reads the
            // path just once on success. After a -profile that started it, this option has no
            // effect.
            if ( next && next[0] != '-' )
            {
                repository_path = next;
                ++i;
            }
        }
        else if ( !std::strcmp(word, "-consumer") )
            consumer_given = true;
    }

    // Checked after the whole scan rather than at the failed open, because a later -serialise may
    // still have supplied a file that opens.
    if ( unopened_project )
    {
        // Playing instead of writing the asked-for project would hide the failure.
        caprivo_profile_close(named_profile);
        caprivo_factory_close();
        return 1;
    }

    // With no terminal on standard input, progress lines take the place of the key help, and
    // transport() does not put the terminal into key mode. Silent runs and an explicit progress
    // option are left as they are.
    if ( !silent && !isatty(STDIN_FILENO) && progress == 0 )
        progress = 1;
    if ( !repository )
        init_framework();

    // The environment variable takes precedence over -profile: the named profile is dropped and
    // the default one is loaded in its place. It then counts as explicit, like a named one.
    if ( std::getenv("CAPRIVO_PROFILE") )
    {
        caprivo_profile_close(named_profile);
        named_profile = caprivo_profile_init(nullptr);
    }
    // Ownership moves from named_profile to working, so that the profile is closed only once. A
    // profile loaded as the fallback is not marked explicit, which later allows the graph to
    // supply its own.
    caprivo_profile working = named_profile;
    named_profile = nullptr;
    if ( working )
        working->is_explicit = 1;
    else
        working = caprivo_profile_init(nullptr);
    if ( !working )
    {
        std::fprintf(stderr, "No profile is available.\n");
        if ( project )
            std::fclose(project);
        caprivo_factory_close();
        return 1;
    }
    // Keeps the settings from before consumer set-up, as the reference for finding out whether
    // load_consumer changes the profile.
    caprivo_profile spare = caprivo_profile_clone(working);

    if ( caprivo_filter crop = caprivo_factory_filter(working, "qtcrop", nullptr) )
        caprivo_filter_close(crop);

    caprivo_consumer consumer = nullptr;
    int status = 0;
    // Takes its variables by reference, so status must be set before the call. The graph and
    // consumer are closed before the profiles, and the factory last. With -abort nothing is closed
    // and the process simply returns.
    auto shut_down = [&]() {
        if ( abort_flag )
            return status;
        if ( caprun )
        {
            caprivo_producer_close(caprun);
            caprun = nullptr;
        }
        if ( consumer )
            caprivo_consumer_close(consumer);
        caprivo_profile_close(working);
        caprivo_profile_close(spare);
        caprivo_factory_close();
        return status;
    };

    // A nonzero result ends the run with status 0. No graph exists yet, so only the project file,
    // consumer, profiles and factory have to be released.
    if ( load_consumer(&consumer, working, argc, argv) )
    {
        if ( project )
            std::fclose(project);
        caprivo_consumer_close(consumer);
        caprivo_profile_close(working);
        caprivo_profile_close(spare);
        caprivo_factory_close();
        return 0;
    }

    // A difference from spare means the consumer set-up altered the profile. Marking it explicit
    // records that it is no longer the plain default.
    if ( spare && !working->is_explicit && profiles_differ(working, spare) )
        working->is_explicit = 1;

    if ( argc > 1 )
        caprun = caprivo_factory_producer(working, "caprun", &argv[1]);

    if ( caprun )
    {
        // Without a consumer the flag on working decides. With one, spare decides instead, since
        // working may have been marked just above only because of the consumer's own changes. If
        // the clone failed, the profile is kept as it is.
        const bool take_profile = !consumer ? !working->is_explicit : (spare ? !spare->is_explicit : false);
        if ( take_profile )
        {
            // Reads the settings from the first producer of the graph, which is why a graph has to
            // be built before the final profile is known.
            caprivo_profile_from_producer(
                working, static_cast<caprivo_producer>(caprivo_properties_get_data(caprun, "first_producer", nullptr)));
            // Detaches a consumer that the graph brought with it before the graph is closed.
            if ( caprivo_service service = caprivo_service_consumer(caprun) )
                caprivo_consumer_connect(service, nullptr);
            caprivo_producer_close(caprun);
            // The first graph was built on the old settings, so it is built again from the same
            // words now that working has changed.
            caprun = caprivo_factory_producer(working, "caprun", &argv[1]);
        }

        if ( consumer && caprivo_properties_get_double(consumer, "scale") > 0 )
        {
            const double scale = caprivo_properties_get_double(consumer, "scale");
            caprivo_profile_close(spare);
            spare = nullptr;
            if ( caprivo_profile scaled = caprivo_profile_clone(working) )
            {
                // Worked out in double and tested before the conversion to int, so a huge scale
                // cannot overflow the conversion.
                const double width = scaled->width * scale;
                const double height = scaled->height * scale;
                // The upper test allows one pixel more because the result is rounded down to even:
                // 16385 still becomes 16384. At the lower end 2.0 to 3.9 become 2, while 1.9 is
                // refused.
                if ( width < min_scaled_size || height < min_scaled_size || width > max_scaled_size + 1
                     || height > max_scaled_size + 1 )
                {
                    std::fprintf(stderr, "The scale %g gives a frame size outside %d to %d pixels.\n", scale,
                                 min_scaled_size, max_scaled_size);
                    caprivo_profile_close(scaled);
                    if ( project )
                        std::fclose(project);
                    status = 1;
                    return shut_down();
                }
                // Drops the fraction and then an odd last pixel: 1920x1080 at scale 0.33 gives
                // 633.6x356.4, then 633x356, and finally 632x356.
                scaled->width = int(width) - int(width) % 2;
                scaled->height = int(height) - int(height) % 2;
                // The graph was built on the full-size profile, so that one moves to spare and
                // stays alive until shut_down has closed the graph. The consumer gets the scaled
                // one.
                spare = working;
                working = scaled;
            }
        }

        // Second set-up, now on the final profile, which may have been taken from the graph or
        // scaled since the first call.
        load_consumer(&consumer, working, argc, argv);

        if ( target == Target::none && !consumer )
        {
            if ( caprivo_service service = caprivo_service_consumer(caprun) )
            {
                consumer = service;
                // The graph holds this consumer already. The extra reference is the one that
                // shut_down gives back when it closes the consumer.
                caprivo_properties_inc_ref(consumer);
                set_transport_callback(consumer);
            }
            else if ( (consumer = caprivo_factory_consumer(working, nullptr, nullptr)) )
            {
                set_transport_callback(consumer);
            }
        }
    }

    if ( consumer && caprun )
    {
        // Each side can now find the other: transport_action starts from the producer, the JACK
        // listeners from the consumer. Neither link has a destructor, so neither side owns the
        // other.
        caprivo_properties_set_data(consumer, "transport_producer", caprun, 0, nullptr, nullptr);
        caprivo_properties_set_data(caprun, "transport_consumer", consumer, 0, nullptr, nullptr);
        // The options travel as properties because transport() reads them from the consumer.
        if ( progress )
            caprivo_properties_set_int(consumer, "progress", progress);
        if ( silent )
            caprivo_properties_set_int(consumer, "silent", 1);
        if ( use_getc )
            caprivo_properties_set_int(consumer, "caprun_getc", 1);
    }

    // A graph without a single frame is treated like a missing one, since there is nothing to play
    // or save.
    if ( argc <= 1 || !caprun || caprivo_producer_get_length(caprun) < 1 )
    {
        print_usage(program_name(argv[0]));
        if ( project )
            std::fclose(project);
        status = 1;
        return shut_down();
    }

    // Null when playing. The loop below still runs then, because -jack is handled in it, but no
    // words are written.
    FILE* out = target == Target::file ? project : target == Target::standard_output ? stdout : nullptr;
    for ( int i = 1; i < argc; ++i )
    {
        if ( !std::strcmp(argv[i], "-jack") && consumer )
        {
            caprivo_filter jack = caprivo_factory_filter(working, "jackrack", nullptr);
            if ( !jack )
            {
                std::fprintf(stderr, "JACK is not available: -jack is ignored and the sound stays on.\n");
                continue;
            }
            caprivo_service_attach(consumer, jack);
            caprivo_properties_set_int(consumer, "audio_off", 1);
            // Hands the filter to the consumer, which closes it through the given destructor. This
            // property is also where transport_action looks for the filter.
            caprivo_properties_set_data(consumer, "jack_filter", jack, 0, caprivo_filter_close, nullptr);
            // The consumer is passed as the listener object, and the two handlers cast it back to
            // reach the producer.
            caprivo_events_listen(jack, consumer, "jack-started", on_jack_started);
            caprivo_events_listen(jack, consumer, "jack-stopped", on_jack_stopped);
        }
        else if ( !std::strcmp(argv[i], "-serialise") )
        {
            // For a file target the word after -serialise is the file name; it is left out so that
            // the project does not list itself.
            if ( target != Target::standard_output && i + 1 < argc )
                ++i;
        }
        else if ( out )
        {
            // One word to a line, so a word with spaces in it stays whole.
            std::fprintf(out, "%s\n", argv[i]);
        }
    }

    bool started = false;
    if ( !consumer || target != Target::none )
    {
        if ( target == Target::file )
        {
            // Both tests are needed: ferror reports writes that have already failed, while
            // buffered text may fail only when fclose flushes it.
            const bool failed = std::ferror(project) != 0;
            const bool closed = std::fclose(project) == 0;
            project = nullptr;
            if ( failed || !closed )
            {
                std::fprintf(stderr, "Failed to write the project file %s.\n", saved_name ? saved_name : "");
                status = 1;
            }
            else if ( saved_name )
            {
                std::fprintf(stderr, "Project saved as %s.\n", saved_name);
            }
        }
        else if ( target == Target::standard_output )
        {
            std::fflush(stdout);
        }
        // With a consumer present the run goes on to the common ending below, without starting it.
        if ( !consumer )
        {
            if ( target == Target::none )
            {
                std::fprintf(stderr, "No consumer could be made: nothing plays.\n");
                status = 1;
            }
            return shut_down();
        }
    }
    else
    {
        // Passes the settings of the graph's "group" on to the consumer, but only when the user
        // named one with -consumer.
        if ( consumer_given )
            caprivo_properties_inherit(consumer, static_cast<caprivo_properties>(
                                                     caprivo_properties_get_data(caprun, "group", nullptr)));
        const int in = caprivo_properties_get_int(consumer, "in");
        int out_point = caprivo_properties_get_int(consumer, "out");
        if ( in > 0 || out_point > 0 )
        {
            // An out point of 0 means the last frame: with 250 frames and in at 50, the range
            // becomes 50 to 249.
            if ( out_point == 0 )
                out_point = caprivo_producer_get_length(caprun) - 1;
            caprivo_producer_set_in_and_out(caprun, in, out_point);
            caprivo_producer_seek(caprun, 0);
        }
        caprivo_consumer_connect(consumer, caprun);
        // Registered before the start, so that an error raised while starting is caught too.
        caprivo_events_listen(consumer, consumer, "consumer-fatal-error", on_fatal_error);
        if ( caprivo_consumer_start(consumer) == 0 )
        {
            started = true;
            // Set only once the consumer runs, because the handler merely raises a flag and
            // transport() is what acts on it.
            std::signal(SIGINT, stop_handler);
            std::signal(SIGTERM, stop_handler);
            transport(caprun, consumer);
            caprivo_consumer_stop(consumer);
        }
    }

    // A failure already recorded wins; otherwise the result is the mark that on_fatal_error leaves
    // on the consumer.
    status = status ? status : caprivo_properties_get_int(consumer, "caprun_error");
    if ( target == Target::none && !started && status == 0 )
    {
        // A consumer that failed to start without saying so must not pass for a finished run.
        std::fprintf(stderr, "The consumer could not be started.\n");
        status = 1;
    }
    // Parts the consumer from the graph before shut_down closes either of them.
    caprivo_consumer_connect(consumer, nullptr);
    if ( abort_flag )
        return status;
    // Fired while the consumer still exists, so its listeners can use it.
    caprivo_events_fire(consumer, "consumer-cleanup", caprivo_event_data_none());
    return shut_down();
}
