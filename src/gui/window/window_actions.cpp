// The window's actions beyond what the form connects: default shortcuts, what each
// action triggers, the playback controls kept in step, and undo and redo.

#include <QKeySequence>
#include <QUndoView>

#include <tuple>

#include "gui/window/dialog_actions.hpp"
#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

// Sets the shortcuts, connects the actions, then ties the playback controls and the undo group to
// them. It is meant to run once: connect() adds a further connection each time, so a second run
// would make one click act twice. The actions, canvas, playback controls and time slider must
// exist by now, because connect() makes no connection for a null sender or receiver.
void OrvanthWindow::Private::init_actions()
{
    // A standard key such as QKeySequence::Save turns into one sequence, the platform's primary
    // binding; alternative bindings are not installed. Where the platform defines none for a role,
    // the action's shortcut ends up empty.
    const std::pair<QAction*, QKeySequence> shortcuts[] = {
        {action_new, QKeySequence::New},
        {action_open, QKeySequence::Open},
        {action_close, QKeySequence::Close},
        {action_reload, QKeySequence(QStringLiteral("Ctrl+F5"))},
        {action_save, QKeySequence::Save},
        {action_save_as, QKeySequence::SaveAs},
        {action_quit, QKeySequence::Quit},
        {action_copy, QKeySequence::Copy},
        {action_cut, QKeySequence::Cut},
        {action_paste, QKeySequence::Paste},
        {action_paste_as_composition, QKeySequence(QStringLiteral("Ctrl+Shift+V"))},
        {action_select_all, QKeySequence::SelectAll},
        {action_undo, QKeySequence::Undo},
        {action_redo, QKeySequence::Redo},
        {action_group, QKeySequence(QStringLiteral("Ctrl+G"))},
        {action_ungroup, QKeySequence(QStringLiteral("Ctrl+Shift+G"))},
        {action_open_last, QKeySequence(QStringLiteral("Ctrl+Shift+O"))},
        {action_import_image, QKeySequence(QStringLiteral("Ctrl+I"))},
        {action_import, QKeySequence(QStringLiteral("Ctrl+Shift+I"))},
        {action_node_remove, QKeySequence(QStringLiteral("Del"))},
        {action_delete, QKeySequence(QStringLiteral("Del"))},
        {action_export, QKeySequence(QStringLiteral("Ctrl+E"))},
        {action_export_as, QKeySequence(QStringLiteral("Ctrl+Shift+E"))},
        {action_frame_prev, QKeySequence(QStringLiteral("Left"))},
        {action_frame_next, QKeySequence(QStringLiteral("Right"))},
        {action_duplicate, QKeySequence(QStringLiteral("Ctrl+D"))},
        {action_play, QKeySequence(QStringLiteral("Space"))},
    };
    // setShortcut() replaces whatever shortcut the action had before, so this table has the last
    // word over one set earlier.
    for ( const auto& [action, keys] : shortcuts )
        action->setShortcut(keys);

    auto window = parent;
    using Window = gui::OrvanthWindow;
    QObject::connect(action_copy, &QAction::triggered, window, &Window::copy);
    QObject::connect(action_paste, &QAction::triggered, window, &Window::paste);
    // The qualified name calls SelectionManager's own function, without virtual dispatch and past
    // any member of the same name in the window.
    QObject::connect(action_paste_as_composition, &QAction::triggered, window,
                     [window] { window->SelectionManager::paste_as_composition(); });
    QObject::connect(action_cut, &QAction::triggered, window, &Window::cut);
    QObject::connect(action_duplicate, &QAction::triggered, window, &Window::duplicate_selection);
    QObject::connect(action_reload, &QAction::triggered, window, &Window::document_reload);
    // Quitting goes through QWidget::close(), so the window's close event runs and can still
    // refuse.
    QObject::connect(action_quit, &QAction::triggered, window, &QWidget::close);
    QObject::connect(action_open_last, &QAction::triggered, window, [this] {
        // A copy: opening the file moves its entry in the very list the reference would point into.
        if ( !recent_files.isEmpty() )
            document_open_from_filename(QString(recent_files.front()));
    });
    QObject::connect(action_delete, &QAction::triggered, window, &Window::delete_selected);
    QObject::connect(action_export, &QAction::triggered, window, &Window::document_export);
    QObject::connect(action_export_as, &QAction::triggered, window, &Window::document_export_as);
    QObject::connect(action_export_sequence, &QAction::triggered, window, &Window::document_export_sequence);
    // The lambdas take no argument, which drops the checked flag that triggered() carries instead
    // of letting it land in a parameter. The window is their context object: Qt removes these
    // connections when it is destroyed.
    QObject::connect(action_import, &QAction::triggered, window, [this] { import_file(); });
    QObject::connect(action_insert_emoji, &QAction::triggered, window, [this] { insert_emoji(); });
    QObject::connect(action_import_image, &QAction::triggered, window, [this] { import_image(); });
    QObject::connect(action_document_cleanup, &QAction::triggered, window, [this] { cleanup_document(); });
    QObject::connect(action_text_put_on_path, &QAction::triggered, window, [this] { text_put_on_path(); });
    QObject::connect(action_text_remove_from_path, &QAction::triggered, window, [this] { text_remove_from_path(); });

    QObject::connect(action_raise_to_top, &QAction::triggered, window, &Window::layer_top);
    QObject::connect(action_raise, &QAction::triggered, window, &Window::layer_raise);
    QObject::connect(action_lower, &QAction::triggered, window, &Window::layer_lower);
    QObject::connect(action_lower_to_bottom, &QAction::triggered, window, &Window::layer_bottom);
    QObject::connect(action_group, &QAction::triggered, window, &Window::group_shapes);
    QObject::connect(action_ungroup, &QAction::triggered, window, &Window::ungroup_shapes);
    QObject::connect(action_move_to, &QAction::triggered, window, &Window::move_to);
    // These four functions wire further groups of actions. An action connected both there and here
    // would run both handlers on one click.
    connect_dialog_actions(*this);
    init_layer_actions();
    init_modifier_actions();
    init_composition_actions();

    // The position names the edge of the reference, and the flag says whether the object ends up
    // outside it. With the reference's left edge at x = 100 and an object spanning 300 to 340,
    // AlignBegin without the flag moves the object to 100..140; with it, align() uses the object's
    // right edge and the object lands on 60..100.
    const std::tuple<QAction*, AlignDirection, AlignPosition, bool> alignments[] = {
        {action_align_hor_left_out, AlignHorizontal, AlignBegin, true},
        {action_align_hor_left, AlignHorizontal, AlignBegin, false},
        {action_align_hor_center, AlignHorizontal, AlignCenter, false},
        {action_align_hor_right, AlignHorizontal, AlignEnd, false},
        {action_align_hor_right_out, AlignHorizontal, AlignEnd, true},
        {action_align_vert_top_out, AlignVertical, AlignBegin, true},
        {action_align_vert_top, AlignVertical, AlignBegin, false},
        {action_align_vert_center, AlignVertical, AlignCenter, false},
        {action_align_vert_bottom, AlignVertical, AlignEnd, false},
        {action_align_vert_bottom_out, AlignVertical, AlignEnd, true},
    };
    // C++17 lambdas cannot capture structured bindings by name, hence the initialised captures.
    // They have to be copies in any case, as the lambda runs long after this loop and its table
    // are gone.
    for ( const auto& [action, direction, position, outside] : alignments )
        QObject::connect(action, &QAction::triggered, window,
                         [this, direction = direction, position = position, outside = outside] {
                             align(direction, position, outside);
                         });

    QObject::connect(action_validate_tgs, &QAction::triggered, window, &Window::validate_tgs);
    QObject::connect(action_validate_discord, &QAction::triggered, window, [this] { validate_discord(); });
    QObject::connect(action_donate, &QAction::triggered, window, &Window::help_donate);
    QObject::connect(action_lottie_preview, &QAction::triggered, window, [this] { preview_lottie(QStringLiteral("svg")); });
    QObject::connect(action_lottie_canvas_preview, &QAction::triggered, window,
                     [this] { preview_lottie(QStringLiteral("canvas")); });
    QObject::connect(action_svg_preview, &QAction::triggered, window, [this] { preview_svg(); });
    QObject::connect(action_rive_preview, &QAction::triggered, window, [this] { preview_rive(); });
    QObject::connect(action_flip_view, &QAction::triggered, canvas, &Canvas::flip_horizontal);

    // The action asks for a toggle and leaves its own text and icon alone. Those follow
    // play_started and play_stopped below, so they also stay right when playback is started from
    // somewhere other than the menu.
    QObject::connect(action_play, &QAction::triggered, play_controls, &FrameControlsWidget::toggle_play);
    // Recording from the menu switches the document's record mode, which both controls follow;
    // setting only the button would show recording that does not happen.
    QObject::connect(action_record, &QAction::triggered, window, [this](bool checked) {
        // Without a document there is no record mode to switch, so the control takes the state
        // directly.
        if ( current_document )
            current_document->set_record_to_keyframe(checked);
        else
            play_controls->set_record_enabled(checked);
    });
    QObject::connect(action_frame_first, &QAction::triggered, play_controls, &FrameControlsWidget::go_first);
    QObject::connect(action_frame_prev, &QAction::triggered, play_controls, &FrameControlsWidget::go_prev);
    QObject::connect(action_frame_next, &QAction::triggered, play_controls, &FrameControlsWidget::go_next);
    QObject::connect(action_frame_last, &QAction::triggered, play_controls, &FrameControlsWidget::go_last);
    // triggered() hands over the checked state after the click, so action_play_loop must be
    // checkable; otherwise set_loop() would get false each time.
    QObject::connect(action_play_loop, &QAction::triggered, play_controls, &FrameControlsWidget::set_loop);

    // Playback state shown on the actions.
    QObject::connect(play_controls, &FrameControlsWidget::play_started, window, [this] {
        action_play->setText(gui::OrvanthWindow::tr("Pause"));
        action_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-pause")));
    });
    QObject::connect(play_controls, &FrameControlsWidget::play_stopped, window, [this] {
        action_play->setText(gui::OrvanthWindow::tr("Play"));
        action_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));
    });
    // setChecked() emits toggled() but not triggered(), and the handlers above listen to
    // triggered(). Showing the state on these two actions therefore does not send it back to the
    // controls.
    QObject::connect(play_controls, &FrameControlsWidget::record_toggled, action_record, &QAction::setChecked);
    QObject::connect(play_controls, &FrameControlsWidget::loop_changed, action_play_loop, &QAction::setChecked);

    // The compact controls mirror the main ones; range and rate flow one way only.
    QObject::connect(play_controls, &FrameControlsWidget::min_changed, play_controls_2, &FrameControlsWidget::set_min);
    // set_max() is given one more than the signal reports, while the time slider further down
    // takes the value as it is: a signal of 59 becomes set_max(60) here and a slider maximum of 59
    // there.
    QObject::connect(play_controls, &FrameControlsWidget::max_changed, play_controls_2,
                     [this](int max) { play_controls_2->set_max(max + 1); });
    QObject::connect(play_controls, &FrameControlsWidget::fps_changed, play_controls_2, &FrameControlsWidget::set_fps);
    QObject::connect(play_controls, &FrameControlsWidget::play_started, play_controls_2, &FrameControlsWidget::play);
    QObject::connect(play_controls, &FrameControlsWidget::play_stopped, play_controls_2, &FrameControlsWidget::pause);
    QObject::connect(play_controls, &FrameControlsWidget::loop_changed, play_controls_2, &FrameControlsWidget::set_loop);
    QObject::connect(play_controls, &FrameControlsWidget::frame_selected, play_controls_2, &FrameControlsWidget::set_frame);
    // The way back for playing, looping and the current frame. With both directions connected, the
    // widgets must stop repeating a signal once the state is already set, or a single change would
    // bounce between them without end.
    QObject::connect(play_controls_2, &FrameControlsWidget::play_started, play_controls, &FrameControlsWidget::play);
    QObject::connect(play_controls_2, &FrameControlsWidget::play_stopped, play_controls, &FrameControlsWidget::pause);
    QObject::connect(play_controls_2, &FrameControlsWidget::loop_changed, play_controls, &FrameControlsWidget::set_loop);
    QObject::connect(play_controls_2, &FrameControlsWidget::frame_selected, play_controls, &FrameControlsWidget::set_frame);
    // A slider clamps its value to its range, so the range has to be up to date before a new frame
    // arrives. With the maximum still at 60, frame 90 would land on 60, and valueChanged would
    // pass that 60 on to the compact controls.
    QObject::connect(play_controls, &FrameControlsWidget::min_changed, scroll_time, &QSlider::setMinimum);
    QObject::connect(play_controls, &FrameControlsWidget::max_changed, scroll_time, &QSlider::setMaximum);
    QObject::connect(play_controls, &FrameControlsWidget::frame_selected, scroll_time, &QSlider::setValue);
    // The slider feeds the compact controls, whose frame_selected connection above leads on to the
    // main ones. Setting a slider to the value it already has emits nothing, which ends the circle
    // here.
    QObject::connect(scroll_time, &QSlider::valueChanged, play_controls_2, &FrameControlsWidget::set_frame);

    // The group acts on its active undo stack and passes on that stack's signals, so the actions
    // need no new connections when another stack becomes active. With no active stack, undo and
    // redo do nothing.
    auto& group = window->undo_group;
    QObject::connect(action_redo, &QAction::triggered, &group, &QUndoGroup::redo);
    QObject::connect(&group, &QUndoGroup::canRedoChanged, action_redo, &QAction::setEnabled);
    // arg() returns a new string and leaves redo_text unchanged, so the next command's name goes
    // into the same template. The undo label below works the same way.
    QObject::connect(&group, &QUndoGroup::redoTextChanged, action_redo,
                     [this](const QString& text) { action_redo->setText(redo_text.arg(text)); });
    QObject::connect(action_undo, &QAction::triggered, &group, &QUndoGroup::undo);
    QObject::connect(&group, &QUndoGroup::canUndoChanged, action_undo, &QAction::setEnabled);
    QObject::connect(&group, &QUndoGroup::undoTextChanged, action_undo,
                     [this](const QString& text) { action_undo->setText(undo_text.arg(text)); });
    view_undo->setGroup(&group);
}

} // namespace orvanth::gui
