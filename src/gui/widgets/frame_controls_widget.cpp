#include "gui/widgets/frame_controls_widget.hpp"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QTimerEvent>
#include <QToolButton>

namespace orvanth::gui {

namespace {

QToolButton* make_button(QWidget* parent, QHBoxLayout* layout, const char* icon, const QString& text, bool checkable)
{
    auto button = new QToolButton(parent);
    button->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    button->setToolTip(text);
    button->setText(text);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    layout->addWidget(button);
    return button;
}

} // namespace

FrameControlsWidget::FrameControlsWidget(QWidget* parent) : QWidget(parent), frame_box(new QSpinBox(this))
{
    auto layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto first = make_button(this, layout, "go-first", tr("Jump to Start"), false);
    auto prev = make_button(this, layout, "go-previous", tr("Previous Frame"), false);
    button_play = make_button(this, layout, "media-playback-start", tr("Play"), false);
    auto next = make_button(this, layout, "go-next", tr("Next Frame"), false);
    auto last = make_button(this, layout, "go-last", tr("Jump to End"), false);
    button_loop = make_button(this, layout, "media-playlist-repeat", tr("Loop"), true);
    button_loop->setChecked(true);
    button_record = make_button(this, layout, "media-record", tr("Record Keyframes"), true);
    layout->addWidget(frame_box);
    frame_box->setRange(0, 0);

    connect(first, &QToolButton::clicked, this, &FrameControlsWidget::go_first);
    connect(prev, &QToolButton::clicked, this, &FrameControlsWidget::go_prev);
    connect(button_play, &QToolButton::clicked, this, &FrameControlsWidget::toggle_play);
    connect(next, &QToolButton::clicked, this, &FrameControlsWidget::go_next);
    connect(last, &QToolButton::clicked, this, &FrameControlsWidget::go_last);
    connect(button_loop, &QToolButton::clicked, this, &FrameControlsWidget::loop_changed);
    connect(button_record, &QToolButton::clicked, this, &FrameControlsWidget::record_toggled);
    connect(frame_box, qOverload<int>(&QSpinBox::valueChanged), this, &FrameControlsWidget::frame_box_changed);
}

FrameControlsWidget::~FrameControlsWidget() = default;

int FrameControlsWidget::frame() const
{
    return frame_box->value();
}

bool FrameControlsWidget::loop() const
{
    return button_loop->isChecked();
}

bool FrameControlsWidget::record_enabled() const
{
    return button_record->isChecked();
}

void FrameControlsWidget::set_range(int min, int end_frame)
{
    set_min(min);
    set_max(end_frame);
}

void FrameControlsWidget::set_min(int min)
{
    min_frame = min;
    frame_box->setMinimum(min);
    Q_EMIT min_changed(min);
}

void FrameControlsWidget::set_max(int end_frame)
{
    max_frame = qMax(min_frame, end_frame - 1);
    frame_box->setMaximum(max_frame);
    Q_EMIT max_changed(max_frame);
}

void FrameControlsWidget::set_fps(float fps)
{
    if ( fps <= 0 )
        return;
    frames_per_second = fps;
    if ( timer.isActive() )
        timer.start(int(1000 / fps), this);
    Q_EMIT fps_changed(fps);
}

void FrameControlsWidget::set_frame(int frame)
{
    frame_box->setValue(frame);
}

void FrameControlsWidget::frame_box_changed(int frame)
{
    if ( frame == last_emitted )
        return;
    last_emitted = frame;
    Q_EMIT frame_selected(frame);
}

void FrameControlsWidget::play()
{
    if ( timer.isActive() )
        return;
    timer.start(int(1000 / frames_per_second), this);
    button_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-pause")));
    Q_EMIT play_started();
}

void FrameControlsWidget::pause()
{
    if ( !timer.isActive() )
        return;
    timer.stop();
    button_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    Q_EMIT play_stopped();
}

void FrameControlsWidget::toggle_play()
{
    if ( timer.isActive() )
        pause();
    else
        play();
}

void FrameControlsWidget::go_first()
{
    set_frame(min_frame);
}

void FrameControlsWidget::go_prev()
{
    int frame = frame_box->value() - 1;
    set_frame(frame < min_frame ? max_frame : frame);
}

void FrameControlsWidget::go_next()
{
    int frame = frame_box->value() + 1;
    set_frame(frame > max_frame ? min_frame : frame);
}

void FrameControlsWidget::go_last()
{
    set_frame(max_frame);
}

void FrameControlsWidget::set_loop(bool loop)
{
    button_loop->setChecked(loop);
}

void FrameControlsWidget::set_record_enabled(bool enabled)
{
    button_record->setChecked(enabled);
}

void FrameControlsWidget::timerEvent(QTimerEvent* event)
{
    if ( event->timerId() != timer.timerId() )
        return QWidget::timerEvent(event);
    if ( frame_box->value() >= max_frame && !loop() )
    {
        pause();
        return;
    }
    go_next();
}

} // namespace orvanth::gui
