#pragma once

#include <memory>

#include <QVariant>
#include <QWidget>

#include "plugin/plugin.hpp"

namespace orvanth::gui {

class PluginUiDialog;

/**
 * The "Script Console" dock: an interactive prompt over the script engines, and the
 * executor through which plugin actions and formats run their scripts. It keeps the
 * globals ("window", "document") every script context receives.
 */
class ScriptConsole : public QWidget, public plugin::Executor
{
    Q_OBJECT

public:
    explicit ScriptConsole(QWidget* parent = nullptr);
    ~ScriptConsole() override;

    /// Destroys every script context; the next run builds them again with the current globals.
    void clear_contexts();
    /// Contexts already built keep the value they were given.
    void set_global(const QString& name, const QVariant& value);
    QVariant get_global(const QString& name) override;
    QVariant global(const QString& name) const;
    bool execute(const plugin::Plugin& plugin, const plugin::PluginScript& script, const QVariantList& args) override;

    /// Clears the output unless the user asked to keep it.
    void clear_output();
    /// A dialog from a form file of the plugin whose script is running; null outside plugin scripts.
    PluginUiDialog* create_dialog(const QString& file) const;
    /// Stores the input history, cut to the user's maximum.
    void save_settings();

public Q_SLOTS:
    /// Runs the text without echoing it.
    void run_snippet(const QString& source);
    void console_commit(const QString& command);
    void console_clear();

Q_SIGNALS:
    void error(const QString& plugin, const QString& message);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
