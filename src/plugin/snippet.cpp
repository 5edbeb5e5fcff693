/*
 * Ties a snippet's name to a Python file in the snippets folder. Text is filtered before it
 * becomes a name, and each file operation derives the path anew from the current name. The file is
 * created on request, with a commented header, and its source is read from disk on each call.
 */
#include "plugin/snippet.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/application.hpp"

namespace orvanth::plugin {

namespace {

bool allowed(QChar c)
{
    const char16_t u = c.unicode();
    if ( (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') )
        return true;
    if ( u == ' ' || u == '"' || u == '\'' || u == '-' || u == '.' || u == '_' )
        return true;
    // QChar is one UTF-16 unit and a surrogate half is no letter, so characters stored as a pair
    // are dropped.
    return u >= 0x80 && c.isLetterOrNumber();
}

} // namespace

// "a/b:c 1" becomes "abc 1"; text without an allowed character becomes empty, which set_name
// ignores.
QString Snippet::filter_name(const QString& text)
{
    QString filtered;
    for ( QChar c : text )
        if ( allowed(c) )
            filtered.push_back(c);
    return filtered;
}

QString Snippet::snippet_path()
{
    const QString name = QStringLiteral("snippets");
    // The cast gives null when the running application is absent or of another class, and the
    // standard data location is used.
    if ( auto application = qobject_cast<app::Application*>(QCoreApplication::instance()) )
        return application->writable_data_path(name);
    return QDir::cleanPath(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absoluteFilePath(name));
}

QString Snippet::snippet_filename(const QString& name)
{
    return snippet_path() + QLatin1Char('/') + name + QStringLiteral(".py");
}

void Snippet::set_name(const QString& text)
{
    const QString filtered = filter_name(text);
    if ( filtered.isEmpty() || filtered == name_ )
        return;
    // A first name has no earlier file to move, so it is just stored and the disk is not touched.
    if ( name_.isEmpty() )
    {
        name_ = filtered;
        return;
    }
    // QFile::rename does not overwrite: when the new name is taken it fails and the old name
    // stays.
    QFile file(filename());
    if ( file.exists() && file.rename(snippet_filename(filtered)) )
        name_ = filtered;
}

bool Snippet::ensure_file_exists() const
{
    QFile file(filename());
    if ( file.exists() )
        return true;

    // Opening a file for writing creates the file but not its folder.
    if ( !QDir().mkpath(snippet_path()) )
        return false;

    if ( !file.open(QFile::WriteOnly | QFile::Text) )
        return false;
    const QString lines[] = {
        QCoreApplication::translate("Snippet", "# Orvanth snippet"),
        QCoreApplication::translate("Snippet",
            "# You have access to the `window` and `document` global variables and the `orvanth` module"),
        QCoreApplication::translate("Snippet", "# For documentation see %1")
            .arg(QStringLiteral("https://orvanth.org/contributing/scripting/")),
    };
    for ( const QString& line : lines )
        file.write(line.toUtf8() + "\n");
    file.write("\n");
    return true;
}

QString Snippet::get_source() const
{
    QFile file(filename());
    if ( !file.open(QFile::ReadOnly | QFile::Text) )
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace orvanth::plugin
