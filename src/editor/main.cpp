// The editor's entry: headless runs end after the command line; GUI runs go on
// to the window and the event loop, and save the settings on the way out.

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSplashScreen>
#include <QPixmap>

#include "app/app_info.hpp"
#include "app/cli/parsed_arguments.hpp"
#include "app/scripting/python/python_engine.hpp"
#include "app/settings/settings.hpp"
#include "editor/python_environment.hpp"
#include "gui/cli/cli_main.hpp"
#include "gui/cli/parse_cli.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/window/orvanth_window.hpp"
#include "gui/settings/clipboard_serializer_names.hpp"
#include "io/registration.hpp"

namespace {

/// Whether a windowing system can be reached. Without one, Qt's default platform
/// would abort at start-up, and the headless options must work everywhere.
bool display_available()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char* argv[])
{
    // Past a file size limit (ulimit -f) a write then fails with "File too large", which
    // the save reports on the file it concerns, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);

    bool headless_platform = false;
    if ( qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !display_available() )
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        headless_platform = true;
    }
    headless_platform = headless_platform || qgetenv("QT_QPA_PLATFORM") == "offscreen"
                        || qgetenv("QT_QPA_PLATFORM") == "minimal";

    // The names the version text shows are set before any application exists.
    orvanth::AppInfo::instance().init_qapplication();
    if ( orvanth::gui::answer_without_application(argc, argv) )
    {
        // The answer is written out: the static objects' teardown would only lengthen the run.
        std::fflush(stdout);
        std::_Exit(0);
    }

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    orvanth::gui::OrvanthApp application(argc, argv);
    orvanth::AppInfo::instance().init_qapplication();
    orvanth::io::register_builtin_formats();
    orvanth::gui::settings::name_registered_serializers();
    // Python modules shipped in the data folders, for plugins and the console; before the
    // command line, whose plugin formats may start the interpreter.
    app::scripting::python::PythonEngine::add_module_search_paths(application.data_paths(QStringLiteral("lib/")));

    app::cli::ParsedArguments args = orvanth::gui::parse_cli(QCoreApplication::arguments());
    orvanth::gui::cli_main(application, args);
    if ( args.finish )
    {
        // A headless run is over. Tearing the application down would cost more than a
        // short run itself: Qt's font database loads fontconfig's whole configuration
        // only to release it. The operating system takes the memory back.
        std::fflush(stdout);
        std::fflush(stderr);
        std::exit(args.return_value);
    }

    orvanth::editor::setup_python_environment(application.data_file(QStringLiteral("pythonhome")),
                                     application.data_file(QStringLiteral("pythonhome/lib/python")));

    if ( headless_platform )
    {
        // A window nobody can see would keep the process running for ever.
        app::cli::show_message(QCoreApplication::translate("QApplication",
            "No display is available: use --export or --render, or --help for the options"), true);
        return 0;
    }

    QSplashScreen splash;
    splash.setPixmap(QPixmap(QStringLiteral(":orvanth/splash.svg")));
    splash.show();
    application.processEvents();

    application.initialize_once();

    orvanth::gui::OrvanthWindow window(!args.flags.contains(QStringLiteral("default-ui")),
                                       args.flags.contains(QStringLiteral("debug")));
    window.show();
    // Not finish(): it waits for the window to be exposed, which takes the event loop,
    // and a file opened into a window already on the screen lays out every panel as it
    // fills them (a second and 200 MB more for 4,500 layers).
    splash.close();

    QString file = args.values.value(QStringLiteral("file")).toString();
    if ( !file.isEmpty() )
    {
        QVariantMap settings;
        if ( args.flags.contains(QStringLiteral("trace")) )
            settings[QStringLiteral("trace")] = true;
        window.document_open_settings(file, settings);
    }

    if ( args.defined.contains(QStringLiteral("ipc")) )
        window.ipc_connect(args.values.value(QStringLiteral("ipc")).toString());

    if ( args.defined.contains(QStringLiteral("window-size")) )
    {
        window.resize(args.values.value(QStringLiteral("window-size")).toSize());
    }
    else if ( QScreen* screen = window.screen() )
    {
        // The docks' first layout, or geometry saved on a larger monitor, can make the
        // window wider than the screen, with the right-hand docks out of reach.
        const QSize available = screen->availableGeometry().size();
        if ( window.width() > available.width() || window.height() > available.height() )
            window.resize(window.size().boundedTo(available));
    }
    if ( args.flags.contains(QStringLiteral("window-id")) )
        app::cli::show_message(QString::number(quintptr(window.winId()), 16), false);
    if ( file.isEmpty() )
        window.show_startup_dialog();

    int result = application.exec();
    app::settings::Settings::instance().save();
    return result;
}
