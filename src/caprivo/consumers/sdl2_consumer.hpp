#pragma once

// Plays in an SDL2 window with sound. The window opens on the starting
// thread, pictures are drawn on the consumer's thread, and audio is queued to
// the device (muted at any speed but 1), which also paces playback. The
// "sdl2_audio" variant plays the sound alone.

#include "caprivo/consumers/consumer.hpp"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace caprivo {

class Sdl2Consumer : public Consumer
{
public:
    Sdl2Consumer(caprivo_profile profile, bool with_video);
    ~Sdl2Consumer() override;

    bool open(std::string& error) override;
    FrameRequest request() const override;
    bool render(Frame& frame, int at, double speed, std::string& error) override;
    void pace(double speed) override;
    void finish() override;
    void on_purge() override;

private:
    bool with_video;
    bool video_ready = false;
    bool audio_ready = false;
    bool audio_running = false;
    std::uint32_t device = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

} // namespace caprivo
