#pragma once

#include <QBasicTimer>
#include <QWidget>

class QSpinBox;
class QToolButton;

namespace orvanth::gui {

/// Play, pause, loop, record and frame stepping over a frame range. Setters only set
/// the buttons: `loop_changed` and `record_toggled` come from clicks, `frame_selected`
/// only when the frame changes, and play and pause do nothing when already so, which
/// lets two controls mirror each other without echoing for ever.
class FrameControlsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FrameControlsWidget(QWidget* parent = nullptr);
    ~FrameControlsWidget() override;

    int frame() const;
    int min() const { return min_frame; }
    /// The last selectable frame.
    int max() const { return max_frame; }
    float fps() const { return frames_per_second; }
    bool is_playing() const { return timer.isActive(); }
    bool loop() const;
    bool record_enabled() const;

    /// From `min_frame` to the frame before `end_frame`.
    void set_range(int min_frame, int end_frame);

public Q_SLOTS:
    void set_min(int min);
    /// The end frame, one past the last selectable frame.
    void set_max(int end_frame);
    void set_fps(float fps);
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

Q_SIGNALS:
    void min_changed(int min);
    /// The last selectable frame.
    void max_changed(int max);
    void fps_changed(float fps);
    void frame_selected(int frame);
    void play_started();
    void play_stopped();
    void loop_changed(bool loop);
    void record_toggled(bool enabled);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void frame_box_changed(int frame);

    QSpinBox* frame_box;
    QToolButton* button_play;
    QToolButton* button_loop;
    QToolButton* button_record;
    QBasicTimer timer;
    int min_frame = 0;
    int max_frame = 0;
    float frames_per_second = 60;
    int last_emitted = -1;
};

} // namespace orvanth::gui
