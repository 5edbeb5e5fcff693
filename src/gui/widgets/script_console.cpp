/*
 * Runs typed snippets and plugin scripts through one shared list of execution contexts, at most
 * one per script engine. The list is built at the first run and dropped by clear_contexts(), so
 * the run after that starts afresh with the globals stored by then. Output and errors of both
 * kinds of run end in the same text widget, errors in red. While a plugin script runs,
 * current_plugin points at its plugin, which is what lets create_dialog() find the UI files.
 */
#include "gui/widgets/script_console.hpp"

#include <vector>

#include <QEvent>
#include <QFile>
#include <QTextCursor>

#include "app/log/log.hpp"
#include "app/scripting/script_engine.hpp"
#include "app/settings/settings.hpp"
#include "gui/dialogs/plugin_ui_dialog.hpp"
#include "gui/widgets/script_stop_offer.hpp"
#include "model/document.hpp"
#include "plugin/plugin_registry.hpp"
#include "ui_script_console.h"

namespace orvanth::gui {

namespace {

const QString group_scripting = QStringLiteral("scripting");

} // namespace

class ScriptConsole::Private
{
public:
    explicit Private(ScriptConsole* console) : console(console) {}

    Ui_ScriptConsole ui;
    std::vector<std::unique_ptr<app::scripting::ScriptExecutionContext>> contexts;
    const plugin::Plugin* current_plugin = nullptr;
    ScriptConsole* console;
    // Handed to the contexts as they are created; a value set later reaches scripts only after the
    // contexts are rebuilt.
    QVariantMap globals;

    void append(const QString& text, const QColor& color)
    {
        // The colour applies to text added after it, so it has to be set before append().
        ui.console_output->setTextColor(color);
        ui.console_output->append(text);
    }

    QColor text_color() const
    {
        return console->palette().color(QPalette::Text);
    }

    void console_error(const app::scripting::ScriptError& error)
    {
        append(QString::fromUtf8(error.what()), Qt::red);
    }

    void create_script_contexts()
    {
        for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
        {
            std::unique_ptr<app::scripting::ScriptExecutionContext> context = engine->create_context();
            // An engine may give no context; the list is then shorter than the language box.
            if ( !context )
                continue;
            QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stdout_line, console,
                             [this](const QString& line) { append(line, text_color()); });
            QObject::connect(context.get(), &app::scripting::ScriptExecutionContext::stderr_line, console,
                             [this](const QString& line) { append(line, Qt::red); });
            // An error ends the setup at that point: globals not yet exposed are left out, but the
            // context still joins the list.
            try
            {
                context->app_module(QStringLiteral("orvanth"));
                context->app_module(QStringLiteral("orvanth_gui"));
                for ( auto it = globals.cbegin(); it != globals.cend(); ++it )
                    context->expose(it.key(), it.value());
            }
            catch ( const app::scripting::ScriptError& error )
            {
                console_error(error);
            }
            contexts.push_back(std::move(context));
        }
    }

    void run_snippet(const QString& source, bool echo)
    {
        if ( contexts.empty() )
            create_script_contexts();
        if ( contexts.empty() )
            return;

        QTextCursor cursor = ui.console_output->textCursor();
        if ( echo )
            append(QStringLiteral("> ") + source, text_color());

        // With an engine that gave no context the lists differ: the first context stands in.
        std::size_t index = std::size_t(std::max(0, ui.console_language->currentIndex()));
        if ( index >= contexts.size() )
            index = 0;
        try
        {
            QString result = contexts[index]->eval_to_string(source);
            if ( !result.isEmpty() )
                append(result, text_color());
        }
        catch ( const app::scripting::ScriptError& error )
        {
            console_error(error);
        }

        // The cursor copied before the run is moved to the end and set back, which drops any
        // selection and scrolls to the newest line.
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::End);
        ui.console_output->setTextCursor(cursor);
    }

    bool execute_script(const plugin::Plugin& plugin, const plugin::PluginScript& script, const QVariantList& args)
    {
        if ( contexts.empty() )
            create_script_contexts();
        if ( contexts.empty() )
            return false;

        app::scripting::ScriptExecutionContext* context = nullptr;
        for ( const auto& candidate : contexts )
        {
            if ( candidate->engine() == plugin.data().engine )
            {
                context = candidate.get();
                break;
            }
        }
        const QString name = plugin.data().name;
        if ( !context )
        {
            Q_EMIT console->error(name, ScriptConsole::tr("Could not find an interpreter"));
            return false;
        }

        current_plugin = &plugin;
        bool result = false;
        // A script that does not return can be stopped; what it changed until then is undone.
        auto document = qobject_cast<model::Document*>(args.value(1).value<QObject*>());
        // The document is the second script argument; when that is missing or is something else,
        // the cast gives null and a stop undoes nothing.
        const int undo_index = document ? document->undo_stack().index() : 0;
        ScriptStopOffer offer(console, name);
        // The callback refers to the local `offer`, so the pump has to be taken off the context
        // before this function returns.
        context->set_pump([&offer] { return offer.pump(); }, ScriptStopOffer::pump_interval_ms);
        try
        {
            result = context->run_from_module(plugin.data().dir, script.module, script.function, args);
            if ( !result )
                Q_EMIT console->error(name, ScriptConsole::tr("Could not run the plugin"));
        }
        catch ( const app::scripting::ScriptError& error )
        {
            context->set_pump({}, 0);
            // A stop arrives as a ScriptError too; stopped() tells it from an error of the
            // plugin's own.
            if ( offer.stopped() )
            {
                // With the index at 5 before the run and 8 at the stop, three undos bring it back
                // to 5. canUndo() ends the loop when the stack cannot go back, for example while a
                // macro is open.
                if ( document )
                    while ( document->undo_stack().index() > undo_index && document->undo_stack().canUndo() )
                        document->undo_stack().undo();
                append(ScriptConsole::tr("%1 was stopped").arg(name), Qt::red);
                Q_EMIT console->error(name, ScriptConsole::tr("The plugin was stopped"));
                // This path returns early, so it does its own cleanup instead of reaching the one
                // at the end.
                current_plugin = nullptr;
                return false;
            }
            console_error(error);
            // The window tells that it failed; the log keeps the exception and where it was raised.
            app::log::Log(QStringLiteral("Plugins"), name).log(QString::fromUtf8(error.what()), app::log::Error);
            Q_EMIT console->error(name, ScriptConsole::tr("Plugin raised an exception"));
        }
        context->set_pump({}, 0);
        current_plugin = nullptr;
        return result;
    }

    PluginUiDialog* create_dialog(const QString& file) const
    {
        // A dialog can be made only during execute_script(), as its file is looked up in the
        // running plugin's directory.
        if ( !current_plugin )
            return nullptr;
        app::log::Log log(QStringLiteral("Plugins"), current_plugin->data().name);
        const QDir& dir = current_plugin->data().dir;
        if ( !dir.exists(file) )
        {
            log.log(QStringLiteral("UI file not found: ") + file, app::log::Error);
            return nullptr;
        }
        QFile form(dir.absoluteFilePath(file));
        if ( !form.open(QFile::ReadOnly) )
        {
            log.log(QStringLiteral("Could not open UI file: ") + file, app::log::Error);
            return nullptr;
        }
        // The console is the Qt parent, so the dialog sits over the window; the script that
        // asked for it owns it, and whichever of the two ends it first, the other lets go.
        return new PluginUiDialog(form, dir, current_plugin->data().name, current_plugin->icon(), console);
    }
};

ScriptConsole::ScriptConsole(QWidget* parent)
    : QWidget(parent), d(std::make_unique<Private>(this))
{
    d->ui.setupUi(this);
    d->ui.console_input->setHistory(
        app::settings::get<QStringList>(group_scripting, QStringLiteral("history"), {}));
    // The engines come in the same order as in create_script_contexts(), since run_snippet() uses
    // the index in this box to pick a context.
    for ( const auto& engine : app::scripting::ScriptEngineFactory::instance().engines() )
    {
        d->ui.console_language->addItem(QIcon(), engine->label());
        // Python is preselected when present; otherwise the box stays on its first engine.
        if ( engine->slug() == QLatin1String("python") )
            d->ui.console_language->setCurrentIndex(d->ui.console_language->count() - 1);
    }
    connect(d->ui.console_input, &HistoryLineEdit::lineExecuted, this, &ScriptConsole::console_commit);
    connect(d->ui.btn_clear_console, &QToolButton::clicked, this, &ScriptConsole::console_clear);
    connect(d->ui.btn_reload, &QToolButton::clicked, this, &ScriptConsole::clear_contexts);
}

ScriptConsole::~ScriptConsole()
{
    // The registry only points at its executor: it must not keep a destroyed one.
    if ( plugin::PluginRegistry::instance().executor() == this )
        plugin::PluginRegistry::instance().set_executor(nullptr);
    // Done here, while the output widget and the private state used by the contexts' line handlers
    // still exist.
    clear_contexts();
}

void ScriptConsole::clear_contexts()
{
    // Popping from the back destroys the contexts in reverse order of creation.
    while ( !d->contexts.empty() )
        d->contexts.pop_back();
}

void ScriptConsole::set_global(const QString& name, const QVariant& value)
{
    d->globals[name] = value;
}

QVariant ScriptConsole::get_global(const QString& name)
{
    return d->globals.value(name);
}

QVariant ScriptConsole::global(const QString& name) const
{
    return d->globals.value(name);
}

bool ScriptConsole::execute(const plugin::Plugin& plugin, const plugin::PluginScript& script, const QVariantList& args)
{
    return d->execute_script(plugin, script, args);
}

// Keeps the text while the persist box is checked; console_clear() empties it regardless.
void ScriptConsole::clear_output()
{
    if ( !d->ui.check_persist->isChecked() )
        d->ui.console_output->clear();
}

PluginUiDialog* ScriptConsole::create_dialog(const QString& file) const
{
    return d->create_dialog(file);
}

void ScriptConsole::save_settings()
{
    QStringList history = d->ui.console_input->history();
    int cap = app::settings::get<int>(group_scripting, QStringLiteral("max_history"), 100);
    if ( cap < 0 )
        cap = 0;
    // Keeps the end of the list: with 130 lines and a cap of 100, mid(30) drops the first 30. A
    // cap of 0 stores an empty history.
    if ( history.size() > cap )
        history = history.mid(history.size() - cap);
    app::settings::set(group_scripting, QStringLiteral("history"), history);
}

void ScriptConsole::run_snippet(const QString& source)
{
    d->run_snippet(source, false);
}

void ScriptConsole::console_commit(const QString& command)
{
    if ( command.isEmpty() )
        return;
    QString line = command;
    // Line breaks become spaces, so the command is echoed and evaluated as one line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    d->run_snippet(line, true);
    d->ui.console_input->setText(QString());
}

void ScriptConsole::console_clear()
{
    d->ui.console_output->clear();
}

void ScriptConsole::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // setupUi() sets the form's texts once, so a language switch at run time has to set them
    // again.
    if ( event->type() == QEvent::LanguageChange )
        d->ui.retranslateUi(this);
}

} // namespace orvanth::gui
