#pragma once

#include <chrono>
#include <functional>

#include <QWidget>

class QSpinBox;
class QToolButton;

namespace orvanth::gui {

/// Play, pause, loop, record and frame stepping over a frame range. Playback turns the
/// time elapsed since play started into a frame at the frame rate, so it keeps real time
/// when ticks come late. Setters only set the buttons: `loop_changed` and `record_toggled`
/// come from clicks, `frame_selected` only when the frame changes, and play and pause do
/// nothing when already so, which lets two controls mirror each other without echoing.
class FrameControlsWidget : public QWidget
{
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit FrameControlsWidget(QWidget* parent = nullptr);
    ~FrameControlsWidget() override;

    int frame() const;
    int min() const;
    /// The last selectable frame.
    int max() const;
    double fps() const { return frames_per_second; }
    bool is_playing() const { return timer_id != 0; }
    bool loop() const;
    bool record_enabled() const;
    /// Milliseconds between playback ticks.
    int tick() const { return tick_ms; }

    /// From `min_frame` to the frame before `end_frame`.
    void set_range(int min_frame, int end_frame);
    /// Where playback reads the time; the steady clock unless a test replaces it.
    void set_clock(Clock clock);

public Q_SLOTS:
    void set_min(int min);
    /// The end frame, one past the last selectable frame.
    void set_max(int end_frame);
    void set_fps(double fps);
    void set_frame(int frame);
    void play();
    void pause();
    void toggle_play();
    void go_first();
    void go_prev();
    void go_next();
    void go_last();
    void set_loop(bool loop);
    void set_record_enabled(bool enabled);
    /// Shows the frame due now; the timer calls it on every tick.
    void play_tick();

Q_SIGNALS:
    void frame_selected(int frame);
    void record_toggled(bool enabled);
    void play_started();
    void play_stopped();
    void loop_changed(bool loop);
    void min_changed(int min);
    /// The last selectable frame.
    void max_changed(int max);
    void fps_changed(double fps);

protected:
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void commit_time();

    QSpinBox* spin_frame;
    QToolButton* button_play;
    QToolButton* button_loop;
    QToolButton* button_first;
    QToolButton* button_prev_kf;
    QToolButton* button_prev;
    QToolButton* button_next;
    QToolButton* button_next_kf;
    QToolButton* button_last;
    QToolButton* button_record;
    double frames_per_second = 60;
    int timer_id = 0;
    std::chrono::steady_clock::time_point play_start;
    int tick_ms = 17;
    Clock clock;
};

} // namespace orvanth::gui
