#pragma once

#include <QMimeData>
#include <QVariant>

#include "app/application.hpp"

namespace app::log {
class ListenerStore;
}
namespace app::settings {
class ShortcutSettings;
}

namespace orvanth::gui {

/// The editor's application object: log listeners, icon themes that follow the
/// palette, the backup and temporary folders, the preferences and the clipboard.
class OrvanthApp : public app::Application
{
    Q_OBJECT

public:
    using app::Application::Application;
    ~OrvanthApp() override;

    static OrvanthApp* instance();

    bool event(QEvent* event) override;

    /// A file in the backup folder of the writable data folder, or the folder itself.
    QString backup_path(const QString& name = {}) const;
    /// This user's private folder inside the system temporary folder; empty when
    /// it cannot be made safe.
    QString temp_path() const;

    app::settings::ShortcutSettings* shortcuts() const;

    /// Runs the start-up hooks and loads the settings, the first time only.
    void initialize_once();

    /// Log lines go to standard error from now on; a second call adds nothing,
    /// so headless runs do not print every line twice.
    void add_stderr_listener();

    /// The clipboard takes ownership.
    void set_clipboard_data(QMimeData* data);
    const QMimeData* get_clipboard_data();

    /// Lines logged since start-up; null before the application is initialised.
    app::log::ListenerStore* log_store = nullptr;

protected:
    void on_initialize() override;
    void on_initialize_translations() override;
    void on_initialize_settings() override;

private:
    app::settings::ShortcutSettings* shortcut_settings = nullptr;
    bool has_stderr_listener = false;
    bool initialized = false;
};

/// "icons" on a light palette, "icons-dark" on a dark one.
QString default_icon_theme();
void set_language(const QVariant& value);
/// An empty name picks the built-in theme that suits the palette.
void set_icon_theme(const QVariant& value);

/// A private folder for `name` inside `parent`: created with owner-only access,
/// or reused only when it is a real folder of this user that nobody else may
/// enter. Empty otherwise.
QString private_folder(const QString& parent, const QString& name);

} // namespace orvanth::gui
