#pragma once

// Base of every consumer: opens its output when started, then a thread pulls
// frames from the connected producer at the producer's position, advances
// it by the speed and, for real-time consumers, paces to the frame rate.
// Playing forward past the end stops the consumer. Any failure fires
// "consumer-fatal-error", also a failure to start.

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "caprivo/core/frame.hpp"
#include "caprivo/core/properties.hpp"

namespace caprivo {

class Producer;

class Consumer : public caprivo_properties_s
{
public:
    explicit Consumer(caprivo_profile profile);
    ~Consumer() override;

    int start();
    void stop();
    bool is_stopped() const { return !running; }
    int position() const { return shown; }
    void purge();
    void connect(Producer* producer);
    Producer* connected() const { return producer; }

    /// Opens the output; false with `error` set when it can't be.
    virtual bool open(std::string& error) = 0;
    /// Whether the consumer plays frames after opening (a listing or a dump does not).
    virtual bool plays() const { return true; }
    /// Takes the frame at `at`; false with `error` set on a failure that ends playback.
    virtual bool deliver(Producer& source, int at, double speed, std::string& error);
    /// Ends the output after the last frame (flushes, closes files).
    virtual void finish() {}
    /// Waits as long as the output needs before the next frame.
    virtual void pace(double speed);
    /// Called when the transport throws pending output away.
    virtual void on_purge() {}

    virtual FrameRequest request() const;
    virtual bool render(Frame& /*frame*/, int /*at*/, double /*speed*/, std::string& /*error*/) { return true; }

    caprivo_profile_s profile{};
    bool has_profile = false;

protected:
    void fatal(const std::string& message);
    void reset_clock() { clock_reset = true; }

private:
    void run();

    Producer* producer = nullptr;
    std::thread thread;
    std::atomic<bool> running{false};
    std::atomic<bool> stop_requested{false};
    std::atomic<int> shown{0};
    std::atomic<bool> clock_reset{true};
    std::chrono::steady_clock::time_point deadline;
    bool finished = true;
};

/// Checks the frame size the consumer will make; false with `error` set when it's no sane picture.
bool check_size(int width, int height, std::string& error);

} // namespace caprivo
