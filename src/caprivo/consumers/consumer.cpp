/*
 * Runs playback on one thread for each consumer: start() checks the profile, opens the output and
 * launches run(), which delivers frames until a stop, the end or a failure. Position and speed
 * live in the producer as shared values, so a transport can change them while the loop runs.
 * Subclasses plug in through the virtual calls, and finish() follows the loop however it ended.
 */
#include "caprivo/consumers/consumer.hpp"

#include <cmath>

#include "caprivo/core/log.hpp"
#include "caprivo/producers/producer.hpp"

namespace caprivo {

namespace {
// A paused consumer looks for seeks and refreshes this often.
constexpr auto paused_poll = std::chrono::milliseconds(10);
// Falling further behind than this restarts the clock instead of racing to catch up.
constexpr auto max_lag = std::chrono::milliseconds(500);
}

bool check_size(int width, int height, std::string& error)
{
    if ( width < min_dimension || height < min_dimension || width > max_dimension || height > max_dimension )
    {
        error = "the frame size " + std::to_string(width) + "x" + std::to_string(height) + " is outside "
            + std::to_string(min_dimension) + " to " + std::to_string(max_dimension) + " pixels";
        return false;
    }
    return true;
}

Consumer::Consumer(caprivo_profile source)
{
    if ( source )
    {
        profile = *source;
        profile.description = nullptr;
        has_profile = true;
    }
}

// The producer is released only after the thread has ended, because run() uses it without holding
// a reference of its own.
Consumer::~Consumer()
{
    stop();
    connect(nullptr);
}

void Consumer::connect(Producer* to)
{
    if ( producer )
    {
        // Clears the link only if it still names this consumer, so a producer that has since been
        // connected elsewhere keeps its new one.
        caprivo_properties_s* expected = this;
        producer->consumer.compare_exchange_strong(expected, nullptr);
        caprivo_properties_close(producer);
    }
    producer = to;
    if ( producer )
    {
        caprivo_properties_inc_ref(producer);
        producer->consumer = this;
    }
}

void Consumer::fatal(const std::string& message)
{
    log(caprivo_log_error, "%s: %s", text_copy("caprivo_service", "consumer").c_str(), message.c_str());
    fire("consumer-fatal-error", caprivo_event_data_none());
}

int Consumer::start()
{
    if ( running )
        return 0;
    std::string error;
    if ( has_profile && plays() && !check_size(profile.width, profile.height, error) )
    {
        fatal(error);
        return 1;
    }
    if ( has_profile && (profile.frame_rate_num <= 0 || profile.frame_rate_den <= 0) && plays() )
    {
        fatal("the frame rate is not valid");
        return 1;
    }
    if ( !open(error) )
    {
        fatal(error);
        return 1;
    }
    if ( !plays() )
        return 0;
    // A thread that ended by itself still has to be joined: assigning over a joinable std::thread
    // terminates the program.
    if ( thread.joinable() )
        thread.join();
    stop_requested = false;
    // Set before the thread exists, so is_stopped() is right as soon as start() returns and a very
    // short run can't have its final false overwritten.
    running = true;
    finished = false;
    clock_reset = true;
    thread = std::thread([this] { run(); });
    return 0;
}

void Consumer::stop()
{
    stop_requested = true;
    // A thread can't join itself, so a call made on the playback thread only sets the request,
    // which the loop sees on its next round.
    if ( thread.joinable() && thread.get_id() != std::this_thread::get_id() )
        thread.join();
}

void Consumer::purge()
{
    clock_reset = true;
    on_purge();
}

FrameRequest Consumer::request() const
{
    FrameRequest r;
    r.width = profile.width;
    r.height = profile.height;
    return r;
}

bool Consumer::deliver(Producer& source, int at, double speed, std::string& error)
{
    Frame frame;
    FrameRequest wanted = request();
    if ( !source.get_frame(at, wanted, frame) )
    {
        error = "the producer gave no frame at " + std::to_string(at);
        return false;
    }
    return render(frame, at, speed, error);
}

void Consumer::pace(double /*speed*/)
{
    if ( integer("real_time") <= 0 || !has_profile || profile.frame_rate_num <= 0 )
        return;
    const auto now = std::chrono::steady_clock::now();
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(double(profile.frame_rate_den) / profile.frame_rate_num));
    // After a start, a purge or a lag above max_lag, timing begins again from now.
    if ( clock_reset.exchange(false) || now - deadline > max_lag )
        deadline = now;
    // Steps from the last deadline rather than from now, so rendering time doesn't add up: at 25
    // frames a second a frame that took 15 ms leaves about 25 ms to sleep.
    deadline += step;
    std::this_thread::sleep_until(deadline);
}

void Consumer::run()
{
    int last_at = -1;
    while ( !stop_requested )
    {
        Producer* source = producer;
        if ( !source )
        {
            std::this_thread::sleep_for(paused_poll);
            continue;
        }
        const int time = source->playtime();
        int at = source->position;
        const double speed = source->speed;
        if ( time <= 0 )
            break;
        if ( at >= time )
        {
            if ( speed > 0 )
                break;
            at = time - 1;
        }
        if ( at < 0 )
            at = 0;
        const bool refresh = integer("refresh") != 0;
        if ( refresh )
            set_text("refresh", "0");
        // While paused, a frame is delivered once and again only after a seek or a refresh.
        if ( speed == 0 && at == last_at && !refresh )
        {
            std::this_thread::sleep_for(paused_poll);
            continue;
        }
        std::string error;
        if ( !deliver(*source, at, speed, error) )
        {
            fatal(error);
            break;
        }
        shown = at;
        last_at = at;
        if ( speed != 0 )
        {
            // A speed of 2.5 steps by 3 and -0.4 would round to 0, which becomes -1 so that slow
            // play still moves.
            int step = int(std::lround(speed));
            if ( step == 0 )
                step = speed > 0 ? 1 : -1;
            int expected = at;
            int next = at + step;
            if ( next < 0 )
            {
                next = 0;
                source->speed = 0;
            }
            // A seek from the transport in the meantime wins over the step.
            source->position.compare_exchange_strong(expected, next);
        }
        pace(speed);
    }
    // The output is finished before running turns false, so whoever sees is_stopped() after
    // playback finds it complete.
    finish();
    running = false;
}

} // namespace caprivo
