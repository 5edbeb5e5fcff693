#pragma once

#include <memory>

#include <QWidget>

class QListWidgetItem;

namespace orvanth::plugin {
class Plugin;
} // namespace orvanth::plugin

namespace orvanth::gui {

/// The page listing the plugins: details, services, and switching them on and off.
class PluginSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PluginSettingsWidget(QWidget* parent = nullptr);
    ~PluginSettingsWidget() override;

    void clear_selection();

public Q_SLOTS:
    /// Installing from a file is not offered yet: the button does nothing.
    void install_dialog();
    void refresh_plugins();
    /// Uninstalling is not offered yet: the button does nothing.
    void uninstall_current();
    void enable_current();
    void disable_current();
    void current_changed(QListWidgetItem* item);

protected:
    void changeEvent(QEvent* event) override;

private:
    void update_entries();

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui

namespace orvanth::gui::settings {
using gui::PluginSettingsWidget;
} // namespace orvanth::gui::settings
