/*
 * Shows pictures in an SDL window and queues their sound to an audio device, with the amount of
 * queued sound setting the pace. After open() has made the window, renderer and device, request()
 * asks for what those can use, render() draws a frame and queues its samples, and pace() holds the
 * caller back until the queue is down to its mark. The device opens paused; pace() starts it once
 * enough is queued, and finish() starts it for clips too short to get there.
 */
#include "caprivo/consumers/sdl2_consumer.hpp"

#include <thread>

#include <SDL2/SDL.h>

#include "caprivo/core/log.hpp"

namespace caprivo {

namespace {
// Audio queued ahead of the device: enough to ride out a slow frame, little enough to stay in sync.
constexpr int queue_ahead_samples = audio_rate / 10;
// Counted per channel: 1024 samples at 48000 a second last about 21 ms.
constexpr int device_buffer_samples = 1024;
// Bounds the wait in finish(), so a device that has stopped taking samples cannot hold it up for
// good.
constexpr auto drain_timeout = std::chrono::seconds(3);
constexpr auto drain_poll = std::chrono::milliseconds(5);
}

Sdl2Consumer::Sdl2Consumer(caprivo_profile profile, bool video) : Consumer(profile), with_video(video)
{
    set_text("caprivo_service", video ? "sdl2" : "sdl2_audio");
    set_text("real_time", "1");
}

Sdl2Consumer::~Sdl2Consumer()
{
    // Playing has to end before the SDL objects go, since render() and pace() use them from the
    // consumer's thread.
    stop();
    if ( renderer )
        SDL_DestroyRenderer(renderer);
    if ( window )
        SDL_DestroyWindow(window);
    if ( device )
        SDL_CloseAudioDevice(device);
    if ( video_ready )
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if ( audio_ready )
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Sdl2Consumer::open(std::string& error)
{
    if ( with_video && !window )
    {
        if ( SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 )
        {
            error = std::string("cannot start SDL video: ") + SDL_GetError();
            return false;
        }
        video_ready = true;
        const int width = integer("window_width") > 0 ? integer("window_width") : profile.width;
        const int height = integer("window_height") > 0 ? integer("window_height") : profile.height;
        window = SDL_CreateWindow("caprun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if ( !window )
        {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // Window and renderer are made here, on the thread that polls the events: X11 calls
        // that wait for an event must not race the event loop from the playing thread.
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if ( !renderer )
        {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        SDL_PumpEvents();
    }
    // Missing sound is only a warning here; it becomes an error further down when there is no
    // picture to play either.
    if ( !integer("audio_off") && !device )
    {
        if ( SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 )
        {
            log(caprivo_log_warning, "sdl2: no audio: %s", SDL_GetError());
        }
        else
        {
            audio_ready = true;
            SDL_AudioSpec wanted{};
            wanted.freq = audio_rate;
            wanted.format = AUDIO_S16SYS;
            wanted.channels = audio_channels;
            wanted.samples = device_buffer_samples;
            // With no callback in the spec, samples are pushed with SDL_QueueAudio. Allowing no
            // changes makes SDL convert from the wanted format to whatever the hardware takes.
            device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            if ( !device )
                log(caprivo_log_warning, "sdl2: no audio device: %s", SDL_GetError());
        }
    }
    if ( !with_video && !device )
    {
        error = "no audio device to play on";
        return false;
    }
    audio_running = false;
    return true;
}

FrameRequest Sdl2Consumer::request() const
{
    FrameRequest r = Consumer::request();
    r.video = with_video;
    // Depends on the outcome of open(), so asking earlier would leave the audio out.
    r.audio = device != 0;
    r.format = AV_PIX_FMT_YUV420P;
    return r;
}

bool Sdl2Consumer::render(Frame& frame, int, double speed, std::string& /*error*/)
{
    if ( with_video && frame.image )
    {
        // Made on the first picture and sized by it; SDL scales it to the window when it is
        // copied.
        if ( !texture )
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_IYUV, SDL_TEXTUREACCESS_STREAMING,
                                        frame.image->width, frame.image->height);
        if ( texture )
        {
            SDL_UpdateYUVTexture(texture, nullptr, frame.image->data[0], frame.image->linesize[0],
                                 frame.image->data[1], frame.image->linesize[1], frame.image->data[2],
                                 frame.image->linesize[2]);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    }
    if ( device && speed == 1 && !frame.audio.empty() )
        SDL_QueueAudio(device, frame.audio.data(), std::uint32_t(frame.audio.size() * sizeof(std::int16_t)));
    return true;
}

void Sdl2Consumer::pace(double speed)
{
    if ( !device || speed != 1 )
    {
        Consumer::pace(speed);
        return;
    }
    // The sound card's clock paces playback: wait while enough audio is queued.
    const std::uint32_t ahead = queue_ahead_samples * audio_channels * sizeof(std::int16_t);
    // The mark is 4800 samples * 2 channels * 2 bytes = 19200 bytes, a tenth of a second. Starting
    // only then gives the device a reserve from the outset.
    if ( !audio_running && SDL_GetQueuedAudioSize(device) >= ahead )
    {
        SDL_PauseAudioDevice(device, 0);
        audio_running = true;
    }
    // A paused device never drains its queue, so this loop must not wait before the device has
    // been started.
    while ( audio_running && SDL_GetQueuedAudioSize(device) > ahead )
        std::this_thread::sleep_for(drain_poll);
    reset_clock();
}

void Sdl2Consumer::on_purge()
{
    if ( device )
        SDL_ClearQueuedAudio(device);
}

void Sdl2Consumer::finish()
{
    if ( device )
    {
        // A clip shorter than the mark was never started by pace() and would otherwise stay silent
        // in the queue.
        SDL_PauseAudioDevice(device, 0);
        const auto until = std::chrono::steady_clock::now() + drain_timeout;
        // An empty queue does not mean silence yet, so one more sleep follows: 1000 * 1024 / 48000
        // gives 21, doubled and with 20 added that is 62 ms.
        while ( SDL_GetQueuedAudioSize(device) > 0 && std::chrono::steady_clock::now() < until )
            std::this_thread::sleep_for(drain_poll);
        // Let the device write out the buffer it took last.
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 * device_buffer_samples / audio_rate * 2 + 20));
    }
    if ( texture )
        SDL_DestroyTexture(texture);
    texture = nullptr;
}

} // namespace caprivo
