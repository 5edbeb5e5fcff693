/*
 * Extends QApplication with exception logging around event delivery, lookup of data files and a
 * fixed start-up sequence. The lookups go through one ordered list of root folders, in which
 * earlier roots take precedence. That list is built from the organisation and application names,
 * so these must be set before a path is asked for.
 */
#include "app/application.hpp"

#include <exception>

#include <QMetaEnum>
#include <QStandardPaths>

#include "app/log/log.hpp"
#include "app/settings/settings.hpp"
#include "app/translation_service.hpp"

namespace app {

namespace {

// Keeps the first occurrence, so a path reached through two roots holds its higher rank.
void append_unique(QStringList& list, const QString& path)
{
    if ( !list.contains(path) )
        list.push_back(path);
}

} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Qt does not support exceptions passing through its event loop, so they are stopped here,
    // logged with the event's type, and the event is reported as not handled.
    try
    {
        return QApplication::notify(receiver, event);
    }
    catch ( const std::exception& exception )
    {
        // valueToKey() gives null for a type without an enumerator, such as a custom event, and
        // the log entry then has an empty detail.
        const char* key = event ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()) : nullptr;
        log::Log(QStringLiteral("Event"), key ? QString::fromLatin1(key) : QString())
            .stream(log::Error) << "Exception:" << exception.what();
        return false;
    }
}

QList<QDir> Application::data_roots() const
{
    // The user's standard locations come first, then the share folder beside the executable, then
    // the one a level up: for /opt/x/bin that is /opt/x/bin/share and /opt/x/share.
    QList<QDir> roots;
    for ( const QString& location : QStandardPaths::standardLocations(QStandardPaths::AppDataLocation) )
        roots.push_back(QDir(location));

    QString share = QStringLiteral("share/%1/%2")
        .arg(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    QDir base(QCoreApplication::applicationDirPath());
    roots.push_back(QDir(base.filePath(share)));
    base.cdUp();
    roots.push_back(QDir(base.filePath(share)));
    return roots;
}

QStringList Application::data_paths(const QString& name) const
{
    QStringList paths;
    for ( const QDir& root : data_roots() )
        if ( root.exists(name) )
            append_unique(paths, QDir::cleanPath(root.absoluteFilePath(name)));
    return paths;
}

QStringList Application::data_paths_unchecked(const QString& name) const
{
    QStringList paths;
    // Lists each candidate whether or not it exists, in the same order as data_paths().
    for ( const QDir& root : data_roots() )
        append_unique(paths, QDir::cleanPath(root.absoluteFilePath(name)));
    return paths;
}

QString Application::data_file(const QString& name) const
{
    // The first root that has the file wins, so a user's copy hides the installed one. The result
    // is empty when no root has it.
    for ( const QDir& root : data_roots() )
        if ( root.exists(name) )
            return QDir::cleanPath(root.absoluteFilePath(name));
    return {};
}

QString Application::writable_data_path(const QString& name) const
{
    QString root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if ( root.isEmpty() )
        return {};
    return QDir::cleanPath(QDir(root).absoluteFilePath(name));
}

QSettings Application::qsettings() const
{
    return QSettings(writable_data_path(QStringLiteral("settings.ini")), QSettings::IniFormat);
}

void Application::initialize()
{
    // The order matters to the hooks: translations are set up before settings are declared, so
    // texts used there can be translated, and stored values are loaded last, once
    // on_initialize_settings() has run.
    on_initialize();
    on_initialize_translations();
    on_initialize_settings();
    settings::Settings::instance().load();
}

void Application::on_initialize()
{
}

void Application::on_initialize_translations()
{
    TranslationService::instance().initialize(QStringLiteral("en"));
}

void Application::on_initialize_settings()
{
}

} // namespace app
