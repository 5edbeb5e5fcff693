// The developer menu of "--debug" runs, popped up with Meta+D over the canvas. Its
// files (screenshots, source views) go to this user's private temporary folder, never
// to a shared fixed path that another user could have prepared.

#include <QClipboard>
#include <QCursor>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFontDatabase>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QShortcut>
#include <QTemporaryFile>
#include <QToolBar>
#include <QUrl>

#include "app/debug/model_debug.hpp"
#include "app/settings/settings.hpp"
#include "gui/dialogs/clipboard_inspector.hpp"
#include "gui/graphics/document_scene.hpp"
#include "gui/item_models/property_model_full.hpp"
#include "gui/timeline/timeline_widget.hpp"
#include "gui/widgets/compound_timeline_widget.hpp"
#include "gui/orvanth_app.hpp"
#include "gui/window/orvanth_window_p.hpp"
#include "io/io_registry.hpp"
#include "io/orvanth/orvanth_format.hpp"
#include "io/rive/rive_format.hpp"

namespace orvanth::gui {

namespace {

/// Where this window's debug output goes: inside the private temporary folder, so it
/// can be removed whole when the window goes. Empty when there is no private folder.
QString debug_root()
{
    auto app = OrvanthApp::instance();
    QString root = app ? app->temp_path() : QString();
    if ( root.isEmpty() )
        return {};
    return QDir(root).filePath(QStringLiteral("debug"));
}

// Creates the folder when needed and returns it with a closing slash, so callers can append a file
// name directly. An empty result means there is nowhere to write, and callers must stop there: a
// bare file name would land in the working directory.
QString debug_folder(const QString& sub)
{
    QString root = debug_root();
    if ( root.isEmpty() || !QDir().mkpath(QDir(root).filePath(sub)) )
        return {};
    return QDir(root).filePath(sub) + QLatin1Char('/');
}

// The file takes the object name after its first underscore: "menu_debug" is saved as "debug.png",
// while a name without an underscore is used whole. The widget is shown first and stays shown, so
// a caller that cares has to restore the state itself.
void screenshot_widget(const QString& prefix, QWidget* widget)
{
    widget->show();
    QString name = widget->objectName();
    int underscore = name.indexOf(QLatin1Char('_'));
    if ( underscore != -1 )
        name = name.mid(underscore + 1);
    QPixmap pixmap(widget->size());
    // Renders the widget itself rather than grabbing the screen, so other windows lying over it do
    // not appear in the picture.
    widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    pixmap.save(prefix + name + QStringLiteral(".png"));
}

template<class T>
void screenshot_all(QWidget* window, const QString& sub)
{
    // Resolved before the loop, so that without a private folder no widget is shown for nothing.
    QString prefix = debug_folder(sub);
    if ( prefix.isEmpty() )
        return;
    for ( auto widget : window->findChildren<T*>() )
        screenshot_widget(prefix, widget);
}

/// Writes the JSON indented to a file of the private folder and opens it; the file
/// stays for the viewer until the window closes.
void json_to_pretty_temp(const QJsonDocument& json)
{
    QString folder = debug_folder(QStringLiteral("source"));
    if ( folder.isEmpty() )
        return;
    // The X's are replaced by a unique part, so viewing a source again makes a new file and leaves
    // one already open in a viewer alone.
    QTemporaryFile file(folder + QStringLiteral("XXXXXX.json"));
    // Otherwise the file would be deleted when this function returns, likely before the viewer has
    // read it.
    file.setAutoRemove(false);
    if ( !file.open() )
        return;
    file.write(json.toJson(QJsonDocument::Indented));
    // Closing flushes the buffered text, so the viewer finds the complete file; fileName() stays
    // valid afterwards.
    file.close();
    QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()));
}

} // namespace

void OrvanthWindow::Private::cleanup_debug()
{
    // The check for an empty root matters: a QDir made from an empty path is the current working
    // directory, and removeRecursively() would delete that.
    QString root = debug_root();
    if ( !root.isEmpty() )
        QDir(root).removeRecursively();
}

void OrvanthWindow::Private::init_debug()
{
    menu_debug = new QMenu(QStringLiteral("Debug"), parent);
    // The window context lets the shortcut work wherever the focus is inside the active window,
    // not only on the canvas.
    auto shortcut = new QShortcut(QKeySequence(Qt::META | Qt::Key_D), canvas, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, menu_debug, [this] { menu_debug->exec(QCursor::pos()); });
    // Adds an action to a menu and connects it with the window as context, so a handler cannot run
    // after the window is destroyed.
    auto on = [this](QMenu* menu, const QString& text, auto handler) {
        QObject::connect(menu->addAction(text), &QAction::triggered, parent, handler);
    };

    QMenu* print_model = menu_debug->addMenu(QStringLiteral("Print Model"));
    on(print_model, QStringLiteral("Document Node - Full"), [this] {
        app::debug::print_model(&document_node_model, {1}, false, {Qt::DisplayRole});
    });
    on(print_model, QStringLiteral("Document Node - Layers"), [this] {
        // The view's model is looked up when the action is used, not when the menu is built, since
        // it may be missing or replaced in between.
        if ( view_document_node->model() )
            app::debug::print_model(view_document_node->model(), {1}, false, {Qt::DisplayRole});
    });
    on(print_model, QStringLiteral("Document Node - Assets"), [this] {
        app::debug::print_model(&asset_model, {0}, false, {Qt::DisplayRole});
    });
    print_model->addSeparator();
    on(print_model, QStringLiteral("Properties - Single"), [this] {
        app::debug::print_model(&property_model, {0, 1}, false, {Qt::DisplayRole});
    });
    on(print_model, QStringLiteral("Properties - Full"), [this] {
        app::debug::print_model(timeline_widget->raw_model(), {0, 1}, false, {Qt::DisplayRole});
    });

    QMenu* signals_menu = menu_debug->addMenu(QStringLiteral("Show Model Signals"));
    on(signals_menu, QStringLiteral("Document Node - Full"), [this] {
        app::debug::connect_debug(&document_node_model, QStringLiteral("Document Node - Full"));
    });
    on(signals_menu, QStringLiteral("Document Node - Layers"), [this] {
        if ( view_document_node->model() )
            app::debug::connect_debug(view_document_node->model(), QStringLiteral("Document Node - Layers"));
    });

    on(menu_debug, QStringLiteral("Current index"), [this] {
        qDebug() << "Layers" << view_document_node->currentIndex() << view_document_node->current_node();
    });

    QMenu* timeline = menu_debug->addMenu(QStringLiteral("Timeline"));
    on(timeline, QStringLiteral("Print lines"), [this] { timeline_widget->timeline()->debug_lines(); });
    QAction* debug_view = timeline->addAction(QStringLiteral("Debug view"));
    debug_view->setCheckable(true);
    // Connected before setChecked() below on purpose: a stored true then emits toggled and
    // switches the timeline's debug view on at startup. A stored false matches the unchecked
    // default, emits nothing and leaves the timeline as it is.
    QObject::connect(debug_view, &QAction::toggled, parent, [this](bool checked) {
        timeline_widget->timeline()->toggle_debug(checked);
        app::settings::set(QStringLiteral("internal"), QStringLiteral("debug_timeline"), checked);
    });
    debug_view->setChecked(app::settings::define<bool>(QStringLiteral("internal"), QStringLiteral("debug_timeline"), false));

    QMenu* canvas_menu = menu_debug->addMenu(QStringLiteral("Canvas"));
    on(canvas_menu, QStringLiteral("Debug Scene"), [this] {
        if ( scene() )
            scene()->debug();
    });

    QMenu* screenshot = menu_debug->addMenu(QStringLiteral("Screenshot"));
    on(screenshot, QStringLiteral("Menus"), [this] { screenshot_all<QMenu>(parent, QStringLiteral("menus")); });
    on(screenshot, QStringLiteral("Toolbars"), [this] { screenshot_all<QToolBar>(parent, QStringLiteral("toolbars")); });
    on(screenshot, QStringLiteral("Docks"), [this] {
        // Docks are floated so that each is drawn as a window of its own, even one hidden behind
        // another tab; the saved state then puts the layout back. Both calls must pass the same
        // version number, or restoreState() refuses the state.
        QByteArray state = parent->saveState(0);
        for ( auto dock : parent->findChildren<QDockWidget*>() )
            dock->setFloating(true);
        screenshot_all<QDockWidget>(parent, QStringLiteral("docks"));
        parent->restoreState(state, 0);
    });

    QMenu* source = menu_debug->addMenu(QStringLiteral("View Source"));
    on(source, QStringLiteral("Raw"), [this] {
        if ( document_has_file )
            QDesktopServices::openUrl(QUrl::fromLocalFile(current_document->io_options().filename));
    });
    on(source, QStringLiteral("Pretty"), [this] {
        // Reads the file on disk, so unsaved edits do not appear here. The format is checked
        // before its slug is asked for below, and a file that cannot be opened ends the action
        // quietly.
        QFile file(current_document->io_options().filename);
        if ( !current_document->io_options().format || !file.open(QIODevice::ReadOnly) )
            return;
        const QByteArray data = file.readAll();
        // A Rive file is binary: its records are shown as the dump of them.
        QJsonDocument json = current_document->io_options().format->slug() == QLatin1String("rive")
                                 ? io::rive::RiveFormat().to_json(data)
                                 : QJsonDocument::fromJson(data);
        // Data that does not parse as JSON gives a null document, and then no file is written or
        // opened.
        if ( !json.isNull() )
            json_to_pretty_temp(json);
    });
    // Built from the document in memory, so unlike the two entries above it includes unsaved edits
    // and needs no file.
    on(source, QStringLiteral("Current (Rawr)"), [this] {
        json_to_pretty_temp(io::orvanth::OrvanthFormat::to_json(current_document.get()));
    });
    on(source, QStringLiteral("Current (Lottie)"), [this] {
        // The format is looked up by its slug and may not be registered; in that case, or with no
        // shown composition, nothing happens.
        auto lottie = io::IoRegistry::instance().from_slug(QStringLiteral("lottie"));
        if ( lottie && shown_composition )
            json_to_pretty_temp(QJsonDocument::fromJson(lottie->save(shown_composition)));
    });

    on(source, QStringLiteral("Current (RIVE)"), [this] {
        if ( !shown_composition )
            return;
        io::rive::RiveFormat rive;
        // Saves the shown composition to bytes and decodes those again with the same format
        // object, so the dump shows what an export would contain rather than the model it came
        // from.
        const QJsonDocument json = rive.to_json(rive.save(shown_composition));
        if ( !json.isNull() )
            json_to_pretty_temp(json);
    });

    on(menu_debug, QStringLiteral("Inspect Clipboard"), [this] {
        // exec() blocks until the dialog is closed, so a temporary object is enough.
        ClipboardInspector(parent).exec();
    });
    on(menu_debug, QStringLiteral("Fonts"), [] {
        for ( const auto& family : QFontDatabase::families() )
            qDebug() << family << QFontDatabase::styles(family);
    });
}

} // namespace orvanth::gui
