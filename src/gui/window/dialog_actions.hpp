#pragma once

#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

/// Connects the menu actions that open the editing dialogs (resize, timing, metadata, trace).
void connect_dialog_actions(OrvanthWindow::Private& window);

/// The file name of a found animation called @p name: its name made safe, then ".json".
QString animation_file_name(const QString& name);

/// The tracing dialog for @p node when it is an image, else for the image the selection names.
void run_trace_dialog(OrvanthWindow::Private& window, model::DocumentNode* node);

/// Runs the image sequence export over the shown composition.
void run_export_sequence(OrvanthWindow::Private& window);

/// Moves the selected shapes into the layer, group or composition the user picks.
void run_move_to(OrvanthWindow::Private& window);

/// Runs the start-up dialog when the setting allows it and installs the document it makes.
void run_startup_dialog(OrvanthWindow::Private& window);

} // namespace orvanth::gui
