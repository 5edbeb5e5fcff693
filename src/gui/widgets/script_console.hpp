#pragma once

#include <QVariant>
#include <QWidget>

namespace orvanth::gui {

/// The "Script Console" dock; the script engine fills it in. It keeps the globals
/// the window hands scripts, so they are in place when the engine arrives.
class ScriptConsole : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void set_global(const QString& name, const QVariant& value) { globals[name] = value; }
    QVariant global(const QString& name) const { return globals.value(name); }
    void clear_contexts() {}
    void clear_output() {}

public Q_SLOTS:
    void run_snippet(const QString&) {}

Q_SIGNALS:
    void error(const QString& plugin, const QString& message);

private:
    QVariantMap globals;
};

} // namespace orvanth::gui
