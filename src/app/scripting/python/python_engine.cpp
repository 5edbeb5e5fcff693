#include "app/scripting/python/python_engine.hpp"

#include <utility>
#include <vector>

#include <pybind11/embed.h>

#include <QCryptographicHash>
#include <QFileInfo>

#include "app/environment.hpp"
#include "app/log/log.hpp"
#include "app/scripting/python/capture_stream.hpp"
#include "app/scripting/python/qvariant_caster.hpp"
#include "app/scripting/python/script_watchdog.hpp"

namespace py = pybind11;

namespace app::scripting::python {

namespace {

int counter = 0;
bool interpreter_started = false;

/// Prefix of the names under which plugin modules are imported.
constexpr const char* plugin_module_prefix = "orvanth_plugin_";

std::vector<std::function<void()>>& after_run_hooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

void run_after_run_hooks()
{
    for ( const auto& hook : after_run_hooks() )
        hook();
}

void start_interpreter()
{
    if ( interpreter_started )
        return;

    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    config.parse_argv = 0;
    config.install_signal_handlers = 1;
    // Never import from the working folder: a "uuid.py" there would run on the first
    // identifier conversion.
    config.safe_path = 1;
    py::initialize_interpreter(&config, 0, nullptr, false);
    interpreter_started = true;
}

QString error_text(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

/**
 * A folder that plugin runs put on sys.path since the last reset. What a plugin imports
 * by bare name from its folder ("import helper") is cached under that name, which
 * another plugin may use for a module of its own: sys.modules holds the bare-named
 * modules of the folders whose runs are under way only, the others are parked here.
 */
struct PluginFolder
{
    QString path;
    std::vector<std::pair<py::object, py::object>> parked;
    /// Runs of this folder under way (one may start inside another).
    int active = 0;
};

std::vector<PluginFolder>& plugin_folders()
{
    // Never destroyed: the modules it may hold must not be released after the
    // interpreter's thread has gone at exit.
    static auto* folders = new std::vector<PluginFolder>();
    return *folders;
}

/// Counts the resets, after which what a run set aside is stale.
int plugin_resets = 0;

int plugin_folder_index(const QString& folder)
{
    for ( int i = 0; i < int(plugin_folders().size()); i++ )
    {
        if ( plugin_folders()[i].path == folder )
            return i;
    }
    return -1;
}

/// The source file or package folder `module` was loaded from, empty when it has none.
QString module_location(py::handle module)
{
    py::object file = py::getattr(module, "__file__", py::none());
    if ( py::isinstance<py::str>(file) )
        return file.cast<QString>();
    // A namespace package has no file, only its folders.
    py::object path = py::getattr(module, "__path__", py::none());
    if ( path.is_none() )
        return {};
    for ( auto entry : path )
    {
        if ( py::isinstance<py::str>(entry) )
            return entry.cast<QString>() + QLatin1Char('/');
    }
    return {};
}

/// The plugin folder (its index) that `module` is a source module of, or -1. Extension
/// modules belong to none: one cannot be loaded twice.
int plugin_folder_of(py::handle module, const py::list& extension_suffixes)
{
    QString location = module_location(module);
    if ( location.isEmpty() )
        return -1;
    location = QDir::cleanPath(QFileInfo(location).absoluteFilePath());
    int found = -1;
    for ( int i = 0; i < int(plugin_folders().size()); i++ )
    {
        const QString& folder = plugin_folders()[i].path;
        // The innermost folder, should one plugin lie inside another.
        if ( location.startsWith(folder + QLatin1Char('/')) &&
             (found == -1 || folder.size() > plugin_folders()[found].path.size()) )
            found = i;
    }
    if ( found == -1 )
        return -1;
    for ( auto suffix : extension_suffixes )
    {
        if ( location.endsWith(suffix.cast<QString>()) )
            return -1;
    }
    return found;
}

bool has_plugin_prefix(const std::string& name)
{
    return name.rfind(plugin_module_prefix, 0) == 0;
}

py::list extension_suffixes()
{
    return py::module_::import("importlib.machinery").attr("EXTENSION_SUFFIXES");
}

/// Whether `module` is a plugin's own: imported under the plugin prefix, or loaded from a
/// source file in a plugin folder.
bool is_plugin_module(const std::string& name, py::handle module, const py::list& suffixes)
{
    return has_plugin_prefix(name) || plugin_folder_of(module, suffixes) != -1;
}

struct BareModule
{
    int folder;
    py::object name;
    py::object module;
};

/// Takes the bare-named modules of plugin folders out of sys.modules.
std::vector<BareModule> take_bare_plugin_modules(const py::dict& modules)
{
    const py::list suffixes = extension_suffixes();
    std::vector<BareModule> taken;
    for ( auto item : modules )
    {
        if ( !py::isinstance<py::str>(item.first) || has_plugin_prefix(item.first.cast<std::string>()) )
            continue;
        const int folder = plugin_folder_of(item.second, suffixes);
        if ( folder != -1 )
            taken.push_back({folder, py::reinterpret_borrow<py::object>(item.first),
                             py::reinterpret_borrow<py::object>(item.second)});
    }
    for ( const BareModule& entry : taken )
    {
        if ( PyDict_DelItem(modules.ptr(), entry.name.ptr()) != 0 )
            PyErr_Clear();
    }
    return taken;
}

/// Puts a module back into sys.modules unless its name is in use again.
void put_back(const py::dict& modules, const py::object& name, const py::object& module)
{
    if ( !modules.contains(name) )
        modules[name] = module;
}

/// Sorts what was taken out: modules of folders whose runs are under way go back to
/// sys.modules, the others to their folder's parked list.
void settle(const py::dict& modules, std::vector<BareModule> taken)
{
    for ( BareModule& entry : taken )
    {
        PluginFolder& folder = plugin_folders()[entry.folder];
        if ( folder.active > 0 )
            put_back(modules, entry.name, entry.module);
        else
            folder.parked.emplace_back(std::move(entry.name), std::move(entry.module));
    }
}

/// Gives a plugin's run its own bare-named modules, and no other plugin's, in sys.modules.
class PluginModuleScope
{
public:
    explicit PluginModuleScope(const QDir& path)
        : folder_(QDir::cleanPath(path.absolutePath())), reset_(plugin_resets)
    {
        int index = plugin_folder_index(folder_);
        if ( index == -1 )
        {
            plugin_folders().push_back({folder_, {}, 0});
            index = int(plugin_folders().size()) - 1;
        }
        py::dict modules = py::module_::import("sys").attr("modules");
        std::vector<BareModule> taken = take_bare_plugin_modules(modules);
        PluginFolder& folder = plugin_folders()[index];
        folder.active++;
        std::vector<std::pair<py::object, py::object>> own;
        own.swap(folder.parked);
        for ( const auto& [name, module] : own )
            put_back(modules, name, module);
        settle(modules, std::move(taken));
    }

    PluginModuleScope(const PluginModuleScope&) = delete;
    PluginModuleScope& operator=(const PluginModuleScope&) = delete;

    ~PluginModuleScope()
    {
        // After a reset the folders are forgotten, and their modules with them.
        if ( reset_ != plugin_resets )
            return;
        const int index = plugin_folder_index(folder_);
        if ( index == -1 )
            return;
        plugin_folders()[index].active--;
        try
        {
            py::dict modules = py::module_::import("sys").attr("modules");
            settle(modules, take_bare_plugin_modules(modules));
        }
        catch ( const std::exception& )
        {
            PyErr_Clear();
        }
    }

private:
    QString folder_;
    int reset_;
};

/// Drops the plugins' modules, so the next run imports them from their files again.
void drop_plugin_modules()
{
    try
    {
        py::dict modules = py::module_::import("sys").attr("modules");
        py::list suffixes = extension_suffixes();
        std::vector<py::object> plugins;
        for ( auto item : modules )
        {
            if ( !py::isinstance<py::str>(item.first) )
                continue;
            if ( is_plugin_module(item.first.cast<std::string>(), item.second, suffixes) )
                plugins.push_back(py::reinterpret_borrow<py::object>(item.first));
        }
        for ( const auto& name : plugins )
        {
            if ( PyDict_DelItem(modules.ptr(), name.ptr()) != 0 )
                PyErr_Clear();
        }
        // Files added to a plugin folder meanwhile must be found by the next import.
        py::module_::import("importlib").attr("invalidate_caches")();
    }
    catch ( const std::exception& error )
    {
        PyErr_Clear();
        app::log::Log(QStringLiteral("Python")).log(
            QStringLiteral("Could not unload the plugin modules: ") + error_text(error), app::log::Warning);
    }
    plugin_folders().clear();
    plugin_resets++;
}

/// What the last context leaves behind: the globals scripts made and the plugins they ran.
void reset_interpreter_state()
{
    py::dict globals = py::module_::import("__main__").attr("__dict__");
    std::vector<py::object> names;
    for ( auto item : globals )
    {
        std::string name = py::str(item.first);
        if ( name != "__name__" && name != "__doc__" && name != "__builtins__" && name != "__loader__" &&
             name != "__spec__" && name != "__package__" && name != "__annotations__" )
            names.push_back(py::reinterpret_borrow<py::object>(item.first));
    }
    for ( const auto& name : names )
        PyDict_DelItem(globals.ptr(), name.ptr());
    PyErr_Clear();

    drop_plugin_modules();
}

/// The name a plugin module is imported under: modules of different plugin folders
/// that share a name ("main", say) must not replace each other in sys.modules.
std::string plugin_module_name(const QDir& path, const QString& module)
{
    QByteArray hash = QCryptographicHash::hash(path.absolutePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    return plugin_module_prefix + hash.left(16).toStdString() + "_" + module.toStdString();
}

py::object import_plugin_module(const QDir& path, const QString& module)
{
    QString file = path.filePath(module + QStringLiteral(".py"));
    QString package = path.filePath(module + QStringLiteral("/__init__.py"));
    bool is_package = QFileInfo(package).isFile();
    if ( !is_package && !QFileInfo(file).isFile() )
        return py::module_::import("importlib").attr("import_module")(module.toStdString());

    std::string name = plugin_module_name(path, module);
    py::dict modules = py::module_::import("sys").attr("modules");
    if ( modules.contains(name) )
        return modules[py::str(name)];

    py::module_ util = py::module_::import("importlib.util");
    py::object spec;
    if ( is_package )
    {
        py::list locations;
        locations.append(py::reinterpret_steal<py::object>(casters::cast_string(path.filePath(module))));
        spec = util.attr("spec_from_file_location")(
            name, py::reinterpret_steal<py::object>(casters::cast_string(package)),
            py::arg("submodule_search_locations") = locations
        );
    }
    else
    {
        spec = util.attr("spec_from_file_location")(name, py::reinterpret_steal<py::object>(casters::cast_string(file)));
    }
    py::object result = util.attr("module_from_spec")(spec);
    modules[py::str(name)] = result;
    try
    {
        spec.attr("loader").attr("exec_module")(result);
    }
    catch ( ... )
    {
        if ( modules.contains(name) )
            PyDict_DelItemString(modules.ptr(), name.c_str());
        throw;
    }
    return result;
}

} // namespace

PythonEngine::Autoregister<PythonEngine> PythonEngine::autoreg;

QString PythonEngine::slug() const
{
    return QStringLiteral("python");
}

QString PythonEngine::label() const
{
    return QStringLiteral("Python");
}

std::unique_ptr<ScriptExecutionContext> PythonEngine::create_context() const
{
    return std::make_unique<PythonContext>(this);
}

void PythonEngine::add_module_search_paths(const QStringList& paths)
{
    // Python splits PYTHONPATH on the platform's separator (":" here, ";" on Windows).
    app::Environment::Variable("PYTHONPATH").push_back(paths, QString(QDir::listSeparator()));
}

void PythonEngine::add_after_run_hook(std::function<void()> hook)
{
    after_run_hooks().push_back(std::move(hook));
}

class PythonContext::Private
{
public:
    std::vector<py::module_> modules;
    py::dict globals;
    py::object compile;
    const ScriptEngine* engine = nullptr;
    py::module_ sys;
    CaptureStream capture_stderr;
    CaptureStream capture_stdout;
    py::object stdin_replacement;
    std::function<bool()> pump;
    int pump_interval_ms = 0;

    void init_capture(PythonContext* context)
    {
        sys = py::module_::import("sys");
        py::object out = sys.attr("stdout");
        py::object err = sys.attr("stderr");

        py::module_ io = py::module_::import("io");
        stdin_replacement = io.attr("StringIO")();
        sys.attr("stdin") = stdin_replacement;

        // A process without a console (the Windows GUI build) has no streams at all:
        // give it writable ones, or everything scripts print would be lost.
        if ( out.is_none() )
        {
            out = io.attr("StringIO")();
            sys.attr("stdout") = out;
        }
        if ( err.is_none() )
        {
            err = io.attr("StringIO")();
            sys.attr("stderr") = err;
        }

        capture_stdout.setup(context, &ScriptExecutionContext::stdout_line, out);
        capture_stderr.setup(context, &ScriptExecutionContext::stderr_line, err);
    }
};

PythonContext::PythonContext(const ScriptEngine* engine)
{
    start_interpreter();
    ++counter;
    try
    {
        d = std::make_unique<Private>();
        d->globals = py::module_::import("__main__").attr("__dict__");
        py::object builtins = d->globals["__builtins__"];
        d->compile = builtins.attr("compile");
        d->engine = engine;
        d->init_capture(this);
    }
    catch ( ... )
    {
        d.reset();
        if ( --counter == 0 )
            reset_interpreter_state();
        throw;
    }
}

PythonContext::~PythonContext()
{
    d.reset();
    if ( --counter == 0 )
        reset_interpreter_state();
}

void PythonContext::expose(const QString& name, const QVariant& value)
{
    try
    {
        py::object object = py::reinterpret_steal<py::object>(cast_variant(value));
        if ( !object )
        {
            if ( PyErr_Occurred() )
                throw py::error_already_set();
            throw ScriptError(QStringLiteral("Cannot convert the value of %1").arg(name));
        }
        d->globals[py::str(name.toStdString())] = object;
    }
    catch ( const py::error_already_set& error )
    {
        throw ScriptError(error_text(error));
    }
}

QString PythonContext::eval_to_string(const QString& code)
{
    std::string source = code.toStdString();
    QString result;
    try
    {
        // Compiled with a file name of its own: the binding library's exec and eval add a
        // line to the source, so errors would name the line after the faulty one.
        py::object compiled;
        bool expression = true;
        try
        {
            compiled = d->compile(source, "<console>", "eval");
        }
        catch ( const py::error_already_set& )
        {
            expression = false;
        }

        if ( !expression )
            compiled = d->compile(source, "<console>", "exec");

        ScriptWatchdog watchdog(d->pump, d->pump_interval_ms);
        py::object value = py::reinterpret_steal<py::object>(
            PyEval_EvalCode(compiled.ptr(), d->globals.ptr(), d->globals.ptr()));
        if ( !value )
            throw py::error_already_set();
        if ( expression )
            result = QString::fromStdString(py::repr(value).cast<std::string>());
    }
    catch ( const py::error_already_set& error )
    {
        run_after_run_hooks();
        throw ScriptError(error_text(error));
    }
    catch ( const std::exception& error )
    {
        run_after_run_hooks();
        throw ScriptError(error_text(error));
    }
    run_after_run_hooks();
    return result;
}

void PythonContext::app_module(const QString& name)
{
    try
    {
        py::module_ module = py::module_::import(name.toStdString().c_str());
        d->modules.push_back(module);
        d->globals[py::str(name.toStdString())] = module;
    }
    catch ( const std::exception& error )
    {
        app::log::Log(QStringLiteral("Python"), name).log(error_text(error), app::log::Error);
    }
}

bool PythonContext::run_from_module(const QDir& path, const QString& module, const QString& function,
                                    const QVariantList& args)
{
    ModuleSetter setter(d->sys, path.path());
    bool found = false;
    try
    {
        PluginModuleScope plugin_modules(path);
        // Importing runs the module's own code, which may not return either.
        ScriptWatchdog watchdog(d->pump, d->pump_interval_ms);
        py::object imported = import_plugin_module(path, module);
        std::string function_name = function.toStdString();
        if ( py::hasattr(imported, function_name.c_str()) )
        {
            py::tuple arguments(args.size());
            for ( qsizetype i = 0; i < args.size(); i++ )
            {
                py::handle item = cast_variant(args[i]);
                if ( !item )
                {
                    if ( PyErr_Occurred() )
                        throw py::error_already_set();
                    throw ScriptError(QStringLiteral("Cannot convert argument %1").arg(i + 1));
                }
                PyTuple_SET_ITEM(arguments.ptr(), i, item.ptr());
            }
            imported.attr(function_name.c_str())(*arguments);
            found = true;
        }
    }
    catch ( const py::error_already_set& error )
    {
        run_after_run_hooks();
        throw ScriptError(error_text(error));
    }
    catch ( const ScriptError& )
    {
        run_after_run_hooks();
        throw;
    }
    catch ( const std::exception& error )
    {
        run_after_run_hooks();
        throw ScriptError(error_text(error));
    }
    run_after_run_hooks();
    return found;
}

const ScriptEngine* PythonContext::engine() const
{
    return d->engine;
}

void PythonContext::set_pump(std::function<bool()> pump, int interval_ms)
{
    d->pump = std::move(pump);
    d->pump_interval_ms = interval_ms;
}

} // namespace app::scripting::python
