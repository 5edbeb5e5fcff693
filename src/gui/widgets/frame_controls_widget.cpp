/*
 * Builds the playback bar and runs playback with a timer. The spin box holds the current frame and
 * its range, and the buttons, setters and playback all move the frame by setting its value, so
 * valueChanged, passed on by commit_time, is the single source of frame_selected. play notes the
 * start time, and on each timer event play_tick works out the frame due from the clock rather than
 * counting ticks. A nonzero timer_id means playing, and play, pause and set_fps keep it in step
 * with the real timer.
 */
#include "gui/widgets/frame_controls_widget.hpp"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTimerEvent>
#include <QToolButton>

namespace orvanth::gui {

namespace {

// The parent owns the button, so callers keep a plain pointer. A button that is not checkable
// sends false with every click, which is why play, loop and record ask for checkable.
QToolButton* make_button(QWidget* parent, QHBoxLayout* layout, const char* name, const char* icon, bool checkable)
{
    auto button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    layout->addWidget(button);
    return button;
}

} // namespace

FrameControlsWidget::FrameControlsWidget(QWidget* parent)
    : QWidget(parent), clock([] { return std::chrono::steady_clock::now(); })
{
    if ( objectName().isEmpty() )
        setObjectName(QStringLiteral("FrameControlsWidget"));
    resize(383, 45);
    auto layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("layout"));
    layout->setContentsMargins(0, 0, 0, 0);

    spin_frame = new QSpinBox(this);
    spin_frame->setObjectName(QStringLiteral("spin_frame"));
    spin_frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    spin_frame->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spin_frame->setRange(0, 0);
    layout->addWidget(spin_frame);

    button_play = make_button(this, layout, "button_play", "media-playback-start", true);
    button_loop = make_button(this, layout, "button_loop", "media-playlist-repeat", true);
    button_loop->setChecked(true);
    button_first = make_button(this, layout, "button_first", "go-first", false);
    button_prev_kf = make_button(this, layout, "button_prev_kf", "go-previous-skip", false);
    button_prev = make_button(this, layout, "button_prev", "go-previous", false);
    button_next = make_button(this, layout, "button_next", "go-next", false);
    button_next_kf = make_button(this, layout, "button_next_kf", "go-next-skip", false);
    button_last = make_button(this, layout, "button_last", "go-last", false);
    button_record = make_button(this, layout, "button_record", "media-record", true);
    layout->addStretch();

    // Keyframe stepping has no command behind it yet.
    button_prev_kf->setEnabled(false);
    button_next_kf->setEnabled(false);
    button_prev_kf->hide();
    button_next_kf->hide();
    QIcon record = QIcon::fromTheme(QStringLiteral("keyframe-record"));
    // The media-record icon stays when the theme has no keyframe-record.
    if ( !record.isNull() )
        button_record->setIcon(record);
    // Has to follow the creation of the spin box and the last button, since it writes to all of
    // them.
    retranslate();

    connect(spin_frame, qOverload<int>(&QSpinBox::valueChanged), this, &FrameControlsWidget::commit_time);
    // The button has already flipped itself when clicked arrives, so the argument is the state the
    // user asked for.
    connect(button_play, &QToolButton::clicked, this, [this](bool on) { on ? play() : pause(); });
    connect(button_first, &QToolButton::clicked, this, &FrameControlsWidget::go_first);
    connect(button_prev, &QToolButton::clicked, this, &FrameControlsWidget::go_prev);
    connect(button_next, &QToolButton::clicked, this, &FrameControlsWidget::go_next);
    connect(button_last, &QToolButton::clicked, this, &FrameControlsWidget::go_last);
    connect(button_record, &QToolButton::clicked, this, &FrameControlsWidget::record_toggled);
    connect(button_loop, &QToolButton::clicked, this, &FrameControlsWidget::loop_changed);
}

FrameControlsWidget::~FrameControlsWidget() = default;

void FrameControlsWidget::retranslate()
{
    spin_frame->setToolTip(tr("Frame number"));
    spin_frame->setSuffix(tr(" f"));
    button_play->setText(tr("Play"));
    button_loop->setText(tr("Loop"));
    button_loop->setToolTip(tr("Loop animation"));
    const std::pair<QToolButton*, QString> texts[] = {
        {button_first, tr("Go To First Frame")},     {button_prev_kf, tr("Go To Previous Keyframe")},
        {button_prev, tr("Go To Previous Frame")},   {button_next, tr("Go To Next Frame")},
        {button_next_kf, tr("Go To Next Keyframe")}, {button_last, tr("Go To Last Frame")},
        {button_record, tr("Record")},
    };
    for ( const auto& [button, text] : texts )
    {
        button->setText(text);
        button->setToolTip(text);
    }
}

void FrameControlsWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ( event->type() == QEvent::LanguageChange )
        retranslate();
}

int FrameControlsWidget::frame() const
{
    return spin_frame->value();
}

int FrameControlsWidget::min() const
{
    return spin_frame->minimum();
}

int FrameControlsWidget::max() const
{
    return spin_frame->maximum();
}

bool FrameControlsWidget::loop() const
{
    return button_loop->isChecked();
}

bool FrameControlsWidget::record_enabled() const
{
    return button_record->isChecked();
}

void FrameControlsWidget::set_clock(Clock clock)
{
    this->clock = std::move(clock);
}

// Takes an exclusive end: 0 and 60 give frames 0 to 59, and 0 and 0 give the single frame 0. The
// frame moves to the start of the new range, and the maximum is reported as the spin box holds it,
// not as end_frame.
void FrameControlsWidget::set_range(int min_frame, int end_frame)
{
    // An empty range still shows its first frame, never a last frame before it.
    spin_frame->setRange(min_frame, qMax(min_frame, end_frame - 1));
    spin_frame->setValue(min_frame);
    Q_EMIT min_changed(min_frame);
    Q_EMIT max_changed(spin_frame->maximum());
}

void FrameControlsWidget::set_min(int min)
{
    spin_frame->setMinimum(min);
    Q_EMIT min_changed(min);
}

void FrameControlsWidget::set_max(int end_frame)
{
    spin_frame->setMaximum(qMax(spin_frame->minimum(), end_frame - 1));
    Q_EMIT max_changed(spin_frame->maximum());
}

void FrameControlsWidget::set_fps(double fps)
{
    // Written as a negated test so that NaN is turned away along with zero and negative rates.
    if ( !(fps > 0) )
        return;
    frames_per_second = fps;
    // A tick per frame: a fixed interval would skip a frame now and then at most rates.
    tick_ms = qMax(1, int(std::floor(1000 / fps)));
    // A running timer keeps its old interval, so it is replaced; timer_id must take the new id, or
    // timerEvent would not recognise the ticks.
    if ( timer_id )
    {
        killTimer(timer_id);
        timer_id = startTimer(tick_ms, Qt::PreciseTimer);
    }
    Q_EMIT fps_changed(fps);
}

void FrameControlsWidget::set_frame(int frame)
{
    spin_frame->setValue(frame);
}

void FrameControlsWidget::commit_time()
{
    Q_EMIT frame_selected(spin_frame->value());
}

void FrameControlsWidget::play()
{
    // A second start would lose the id of the first timer, which pause could then no longer stop.
    if ( timer_id )
        return;
    timer_id = startTimer(tick_ms, Qt::PreciseTimer);
    play_start = clock();
    button_play->setChecked(true);
    button_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-pause")));
    Q_EMIT play_started();
}

void FrameControlsWidget::pause()
{
    if ( !timer_id )
        return;
    killTimer(timer_id);
    timer_id = 0;
    button_play->setChecked(false);
    button_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    Q_EMIT play_stopped();
}

void FrameControlsWidget::toggle_play()
{
    if ( timer_id )
        pause();
    else
        play();
}

void FrameControlsWidget::go_first()
{
    spin_frame->setValue(spin_frame->minimum());
}

void FrameControlsWidget::go_prev()
{
    const int value = spin_frame->value();
    // With loop on, stepping back from the first frame lands on the last. With loop off the spin
    // box clamps value - 1 to its minimum, so the frame stays put.
    if ( value > spin_frame->minimum() || !loop() )
        spin_frame->setValue(value - 1);
    else
        spin_frame->setValue(spin_frame->maximum());
}

void FrameControlsWidget::go_next()
{
    const int value = spin_frame->value();
    if ( value < spin_frame->maximum() || !loop() )
        spin_frame->setValue(value + 1);
    else
        spin_frame->setValue(spin_frame->minimum());
}

void FrameControlsWidget::go_last()
{
    spin_frame->setValue(spin_frame->maximum());
}

void FrameControlsWidget::set_loop(bool loop)
{
    button_loop->setChecked(loop);
}

void FrameControlsWidget::set_record_enabled(bool enabled)
{
    button_record->setChecked(enabled);
}

void FrameControlsWidget::play_tick()
{
    const int min = spin_frame->minimum();
    const int max = spin_frame->maximum();
    // A single-frame range has nowhere to go; the timer runs on, so movement begins once the range
    // grows.
    if ( max <= min || !(frames_per_second > 0) )
        return;
    // The last frame is part of the loop: a range 0..59 plays 60 frames, each for a
    // whole frame's time.
    const double span = max - min + 1;
    // At 60 frames a second, 2.5 seconds give 150; over a span of 60 the remainder is 30, so a
    // range starting at 0 shows frame 30.
    const double elapsed = frames_per_second * std::chrono::duration<double>(clock() - play_start).count();
    if ( elapsed < span || loop() )
    {
        spin_frame->setValue(min + int(std::floor(std::fmod(elapsed, span))));
        return;
    }
    // Reached with loop off once the span is over, after one second for 60 frames at 60 a second.
    // Pausing first means that listeners to the frame change below already find is_playing false.
    pause();
    spin_frame->setValue(min);
}

void FrameControlsWidget::timerEvent(QTimerEvent* event)
{
    if ( event->timerId() != timer_id )
        return QWidget::timerEvent(event);
    play_tick();
}

} // namespace orvanth::gui
