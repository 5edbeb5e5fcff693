/*
 * Runs the playback loop and carries out the transport keys. transport() collects keys from the
 * terminal or standard input and from SDL window events, and hands them to transport_action, which
 * changes the speed and position of the producer and tells JACK. The JACK handlers work the other
 * way, bringing the producer into line with JACK. Producer and consumer find each other through
 * the properties "transport_consumer" and "transport_producer", which must be set before a key is
 * handled. A run ends when "done" is set on the producer or the consumer has stopped.
 */
#include "caprun/transport.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <SDL.h>

#include "caprun/console.hpp"

// The graph being played. The driver creates it, closes it and then sets it back to null.
caprivo_producer caprun = nullptr;
// Written by the signal handler and read by is_done. The type is one that a handler may write
// without being caught halfway.
volatile std::sig_atomic_t stop_requested = 0;

namespace {

// Forty milliseconds, which limits a loop that waits for no keys to about 25 passes a second.
constexpr long pass_pause_ns = 40'000'000;
constexpr double seconds_per_minute = 60.0;

// Keys come from the main loop, from consumer threads and from JACK listeners:
// one action at a time keeps each read-modify-write of position and speed whole.
std::recursive_mutex action_mutex;

const char* const help_box[] = {
    "+-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+",
    "|1=-10| |2= -5| |3= -2| |4= -1| |5=  0| |6=  1| |7=  2| |8=  5| |9= 10|",
    "+-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+ +-----+",
    "+---------------------------------------------------------------------+",
    "|               H = back 1 minute,  L = forward 1 minute              |",
    "|                 h = previous frame,  l = next frame                 |",
    "|           g = start of clip, j = next clip, k = previous clip       |",
    "|                0 = restart, q = quit, space = play                  |",
    "+---------------------------------------------------------------------+",
};

void fire_jack(caprivo_filter jack, const char* name)
{
    if ( jack )
        caprivo_events_fire(jack, name, caprivo_event_data_none());
}

void fire_jack_seek(caprivo_filter jack, int position)
{
    if ( jack )
        caprivo_events_fire(jack, "jack-seek", caprivo_event_data_from_int(position));
}

/// Carries a stop request from the signal handler over to the producer.
bool is_done(caprivo_producer producer)
{
    if ( stop_requested )
        caprivo_properties_set_int(producer, "done", 1);
    return caprivo_properties_get_int(producer, "done") != 0;
}

// Relies on the lookup repeating its last value past the end. With clips at 0, 100 and 250 it
// prints three lines, and the fourth lookup gives 250 again and ends the loop.
void print_clip_list(caprivo_multitrack multitrack)
{
    std::fprintf(stderr, "\n");
    int n = caprivo_multitrack_clip(multitrack, 0, 0);
    if ( n == -1 )
        return;
    for ( int i = 0;; )
    {
        std::fprintf(stderr, "%d: %d\n", i, n);
        ++i;
        const int m = caprivo_multitrack_clip(multitrack, 0, i);
        if ( m == n )
            break;
        n = m;
    }
}

} // namespace

void transport_action(caprivo_producer producer, const char* value)
{
    // The lock is recursive because an event fired below may call a listener on this same thread,
    // which takes the lock again.
    std::lock_guard lock(action_mutex);
    auto multitrack = static_cast<caprivo_multitrack>(caprivo_properties_get_data(producer, "multitrack", nullptr));
    auto consumer = static_cast<caprivo_consumer>(caprivo_properties_get_data(producer, "transport_consumer", nullptr));
    auto jack = static_cast<caprivo_filter>(caprivo_properties_get_data(consumer, "jack_filter", nullptr));
    // Read before speed changes or purges, so the relative moves below start from where the
    // producer was when the key arrived.
    const int position = caprivo_producer_position(producer);

    // Holds back the status line of the transport loop while the key is handled. Each way out sets
    // it to 0 again.
    caprivo_properties_set_int(producer, "stats_off", 1);
    // Exactly one character is accepted; null, an empty string and longer words are ignored.
    if ( !value || std::strlen(value) != 1 )
    {
        caprivo_properties_set_int(producer, "stats_off", 0);
        return;
    }
    auto seek = [&](int to) { caprivo_producer_seek(producer, to); };
    auto speed = [&](double x) { caprivo_producer_set_speed(producer, x); };
    auto purge = [&] { caprivo_consumer_purge(consumer); };
    // At 25 frames a second a minute is 1500 frames, so from 2000 'H' gives 500 and 'L' gives
    // 3500. Fractions of a frame are cut off.
    auto minute_from = [&](double sign) {
        return int(position + sign * seconds_per_minute * caprivo_producer_get_fps(producer));
    };

    switch ( value[0] )
    {
        case ' ':
        case '6':
            // When paused under JACK the speed is left at 0 here. The start request goes out, and
            // on_jack_started sets the speed once JACK answers.
            if ( !jack || caprivo_producer_get_speed(producer) != 0 )
                speed(1);
            purge();
            fire_jack(jack, "jack-start");
            break;
        case '0':
            speed(1);
            seek(0);
            purge();
            fire_jack_seek(jack, 0);
            break;
        case '1': speed(-10); break;
        case '2': speed(-5); break;
        case '3': speed(-2); break;
        case '4': speed(-1); break;
        case '5':
            speed(0);
            purge();
            // Continues after the frame the consumer last reached, not after the producer, which
            // may have run ahead: with the consumer at 100 and the producer at 125, playback
            // resumes at 101.
            seek(caprivo_consumer_position(consumer) + 1);
            fire_jack(jack, "jack-stop");
            break;
        case '7': speed(2); break;
        case '8': speed(5); break;
        case '9': speed(10); break;
        case 'H':
        case 'L':
        {
            const int to = minute_from(value[0] == 'H' ? -1.0 : 1.0);
            // Frames queued from the old position are dropped before the jump.
            purge();
            seek(to);
            fire_jack_seek(jack, to);
            break;
        }
        case 'h':
            speed(0);
            purge();
            // Counts from the position at entry, so 100 goes to 99, and JACK is given the same
            // number.
            seek(position - 1);
            fire_jack(jack, "jack-stop");
            fire_jack_seek(jack, position - 1);
            break;
        case 'l':
            purge();
            // Steps a frame only when already paused. During playback the first press just stops.
            if ( caprivo_producer_get_speed(producer) == 0 )
            {
                seek(position + 1);
                fire_jack_seek(jack, position + 1);
            }
            else
            {
                speed(0);
                fire_jack(jack, "jack-stop");
            }
            break;
        case 'g':
            if ( multitrack )
            {
                // Index 0 relative to the current clip gives its own start; the case below uses 1
                // for the next clip and -1 for the previous one.
                const int to = caprivo_multitrack_clip(multitrack, 1, 0);
                seek(to);
                purge();
                fire_jack_seek(jack, to);
            }
            break;
        case 'j':
        case 'k':
            if ( multitrack )
            {
                const int to = caprivo_multitrack_clip(multitrack, 1, value[0] == 'j' ? 1 : -1);
                purge();
                seek(to);
                fire_jack_seek(jack, to);
            }
            break;
        case 'd':
            if ( multitrack )
                print_clip_list(multitrack);
            break;
        case 'q':
        case 'Q':
            // Only marks the producer; the loop in transport() sees the mark at the end of its
            // pass and leaves.
            caprivo_properties_set_int(producer, "done", 1);
            fire_jack(jack, "jack-stop");
            break;
        default:
            break;
    }
    // Set after every one-character key, even one that the switch ignores, so that a paused
    // consumer takes up the new state.
    caprivo_properties_set_int(consumer, "refresh", 1);
    caprivo_properties_set_int(producer, "stats_off", 0);
}

void transport(caprivo_producer producer, caprivo_consumer consumer)
{
    const int silent = caprivo_properties_get_int(consumer, "silent");
    const int progress = caprivo_properties_get_int(consumer, "progress");
    const int use_getc = caprivo_properties_get_int(consumer, "caprun_getc");
    const int playtime = caprivo_producer_get_playtime(producer);

    // A stop request or an early failure may already be there; leaving now keeps the terminal
    // settings untouched.
    if ( is_done(producer) || caprivo_consumer_is_stopped(consumer) )
        return;

    // Progress lines and the key help exclude each other, and in both quiet modes the terminal is
    // not read for keys.
    const bool quiet = silent || progress;
    if ( !quiet )
    {
        if ( !use_getc )
            term_init();
        for ( const char* line : help_box )
            std::fprintf(stderr, "%s\n", line);
    }

    if ( !is_done(producer) )
    {
        int last_frame = 0;
        // A carriage return rewrites the same line, while -progress2 keeps each report on a line
        // of its own.
        const char terminator = progress == 2 ? '\n' : '\r';
        while ( !caprivo_consumer_is_stopped(consumer) )
        {
            char key[2] = {0, 0};
            bool have_key = false;
            if ( !quiet && !use_getc )
            {
                // A result of -1 means that no key is waiting.
                const int c = term_read();
                if ( c != -1 )
                {
                    key[0] = char(c);
                    have_key = true;
                }
            }
            else if ( use_getc )
            {
                // Waits for a character, so each pass handles one key. End of input counts as 'q',
                // or the loop would go on reading a closed stream.
                const int c = std::fgetc(stdin);
                key[0] = c == EOF ? 'q' : char(c);
                have_key = true;
            }
            if ( have_key )
                transport_action(producer, key);

            SDL_Event event;
            // Empties the queue in each pass, so that events do not pile up behind the keys.
            while ( SDL_PollEvent(&event) )
            {
                switch ( event.type )
                {
                    case SDL_KEYDOWN:
                        // Only codes in the ASCII range fit into the one-character string; arrow
                        // and function keys lie above it.
                        if ( event.key.keysym.sym > 0 && event.key.keysym.sym < 0x80 )
                        {
                            char pressed[2] = {char(event.key.keysym.sym), 0};
                            // SDL reports the unshifted key. Taking off 32 turns 'l' (108) into
                            // 'L' (76), which makes the one-minute jumps reachable from the
                            // window.
                            if ( event.key.keysym.mod & (KMOD_LSHIFT | KMOD_RSHIFT) )
                                pressed[0] = char(pressed[0] - 32);
                            transport_action(producer, pressed);
                        }
                        break;
                    case SDL_WINDOWEVENT:
                    {
                        // Only the sdl2 consumer is told its new window size; for the others the
                        // event is dropped.
                        const char* service = caprivo_properties_get(consumer, "caprivo_service");
                        if ( service && std::strcmp(service, "sdl2") == 0
                             && (event.window.event == SDL_WINDOWEVENT_RESIZED
                                 || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) )
                        {
                            caprivo_properties_set_int(consumer, "window_width", event.window.data1);
                            caprivo_properties_set_int(consumer, "window_height", event.window.data2);
                        }
                        break;
                    }
                    case SDL_QUIT:
                        caprivo_properties_set_int(producer, "done", 1);
                        break;
                    default:
                        break;
                }
            }

            if ( !silent && !caprivo_properties_get_int(producer, "stats_off") )
            {
                if ( progress )
                {
                    const int current = caprivo_producer_position(producer);
                    // Reports only new ground, so nothing is printed while paused or after a jump
                    // back until the old maximum is passed.
                    if ( current > last_frame )
                    {
                        // The 64-bit product matters: frame 30,000,000 times 100 would overflow a
                        // 32-bit int. Frame 750 of 3000 gives 25, and a playtime of zero gives 0
                        // instead of a division by zero.
                        const long long percent = playtime ? (std::int64_t(current) * 100) / playtime : 0;
                        std::fprintf(stderr, "Current Frame: %10d, percentage: %10lld%c", current, percent,
                                     terminator);
                        last_frame = current;
                    }
                }
                else
                {
                    std::fprintf(stderr, "Current Position: %10d\r", caprivo_consumer_position(consumer));
                }
                std::fflush(stderr);
            }

            if ( quiet )
            {
                timespec pause{0, pass_pause_ns};
                nanosleep(&pause, nullptr);
            }
            // Tested at the end of the pass, so a quit key or a signal takes effect without
            // another round of input.
            if ( is_done(producer) )
                break;
        }
    }
    // Moves off the line that the carriage returns kept rewriting.
    if ( !silent )
        std::fprintf(stderr, "\n");
}

void stop_handler(int)
{
    // Only a flag: a signal may arrive while any lock of the framework is held.
    stop_requested = 1;
}

// The object is the consumer itself, as registered by the driver, which later reads "caprun_error"
// and returns it as the exit status.
void on_fatal_error(caprivo_properties, void* consumer, caprivo_event_data)
{
    auto* self = static_cast<caprivo_consumer>(consumer);
    caprivo_properties_set_int(self, "done", 1);
    caprivo_properties_set_int(self, "caprun_error", 1);
}

void on_jack_started(caprivo_properties, void* object, caprivo_event_data data)
{
    std::lock_guard lock(action_mutex);
    auto* consumer = static_cast<caprivo_consumer>(object);
    auto producer = static_cast<caprivo_producer>(caprivo_properties_get_data(consumer, "transport_producer", nullptr));
    if ( !producer )
        return;
    // If the producer is already moving, the handler answers with a stop request and leaves
    // position and speed alone.
    if ( caprivo_producer_get_speed(producer) != 0 )
    {
        auto jack = static_cast<caprivo_filter>(caprivo_properties_get_data(consumer, "jack_filter", nullptr));
        fire_jack(jack, "jack-stop");
        return;
    }
    // The event carries the position JACK starts from; the producer is moved there instead of
    // going on from its own.
    const int position = caprivo_event_data_to_int(data);
    caprivo_producer_set_speed(producer, 1);
    // Purging before the seek drops frames queued from the old position.
    caprivo_consumer_purge(consumer);
    caprivo_producer_seek(producer, position);
    caprivo_properties_set_int(consumer, "refresh", 1);
}

// Mirrors the start handler with speed 0, but acts whatever the current speed is, so both sides
// end up paused on the same frame.
void on_jack_stopped(caprivo_properties, void* object, caprivo_event_data data)
{
    std::lock_guard lock(action_mutex);
    auto* consumer = static_cast<caprivo_consumer>(object);
    auto producer = static_cast<caprivo_producer>(caprivo_properties_get_data(consumer, "transport_producer", nullptr));
    if ( !producer )
        return;
    const int position = caprivo_event_data_to_int(data);
    caprivo_producer_set_speed(producer, 0);
    caprivo_consumer_purge(consumer);
    caprivo_producer_seek(producer, position);
    caprivo_properties_set_int(consumer, "refresh", 1);
}
