/*
 * Unpacks a downloaded archive into a staging folder, keeps the entries below the wanted folders,
 * and gives the staging folder the target's name as the last step. The returns before that step
 * leave the target untouched, and the destructor of the staging folder removes what was extracted.
 * Folder names are first turned into prefixes ending in a slash, so choosing entries is a plain
 * string comparison.
 */
#include "gui/emoji/emoji_set_install.hpp"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QUuid>

#include "app/log/log.hpp"
#include "utils/tar/tape_archive.hpp"

namespace orvanth::emoji {

namespace {

// An emoji image is a few kilobytes; a set holds a few thousand per size.
constexpr qint64 max_file_size = qint64(16) * 1024 * 1024;
constexpr qint64 max_set_size = qint64(1024) * 1024 * 1024;

// Free functions have no translation context of their own, so the lookup names the dialog's.
QString tr(const char* text)
{
    return QCoreApplication::translate("EmojiSetDialog", text);
}

/// "pack/svg" as the prefix "pack/svg/", so that "pack/svgx/..." is not inside it;
/// an empty folder is the whole archive.
QStringList folder_prefixes(const QStringList& folders)
{
    QStringList prefixes;
    for ( QString folder : folders )
    {
        if ( !folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) )
            folder += QLatin1Char('/');
        prefixes.push_back(folder);
    }
    return prefixes;
}

// A path equal to a prefix is the folder's own entry and does not count: "pack/svg/a.svg" is
// inside "pack/svg/", "pack/svg/" is not. Without prefixes nothing is inside.
bool inside(const QString& path, const QStringList& prefixes)
{
    for ( const QString& prefix : prefixes )
        if ( path.startsWith(prefix) && path.size() > prefix.size() )
            return true;
    return false;
}

/// Puts @p source in the place of @p target, replacing what was there.
bool move_into_place(const QString& source, const QString& target)
{
    QDir parent = QFileInfo(target).absoluteDir();
    if ( !QFileInfo::exists(target) )
        return parent.rename(source, target);

    // The old folder is renamed aside, not deleted, so that it can be put back if the second
    // rename fails. The random suffix avoids a clash with a leftover folder.
    QString old = target + QStringLiteral(".old-") + QUuid::createUuid().toString(QUuid::Id128);
    if ( !parent.rename(target, old) )
        return false;
    if ( !parent.rename(source, target) )
    {
        parent.rename(old, target);
        return false;
    }
    QDir(old).removeRecursively();
    return true;
}

} // namespace

EmojiSetInstallResult install_emoji_set(const QByteArray& archive_data, const QStringList& folders,
                                        const QDir& install_folder)
{
    EmojiSetInstallResult result;
    QString target = install_folder.absolutePath();
    QDir parent = QFileInfo(target).absoluteDir();
    if ( !parent.mkpath(QStringLiteral(".")) )
    {
        result.error = tr("Could not create %1").arg(parent.absolutePath());
        return result;
    }

    // Sharing the target's parent folder lets the last step be a plain rename instead of a copy.
    QTemporaryDir staging(parent.filePath(QStringLiteral(".download-XXXXXX")));
    if ( !staging.isValid() )
    {
        result.error = staging.errorString();
        return result;
    }

    QStringList prefixes = folder_prefixes(folders);
    utils::tar::TapeArchive archive(archive_data);
    archive.set_size_limits(max_file_size, max_set_size);
    QObject::connect(&archive, &utils::tar::TapeArchive::message, [](const QString& message, app::log::Severity severity) {
        app::log::Log(QStringLiteral("Emoji"), QStringLiteral("Download")).log(message, severity);
    });

    int files = 0;
    for ( const utils::tar::ArchiveEntry& entry : archive )
    {
        if ( !inside(entry.path(), prefixes) )
            continue;
        QString path = entry.path();
        // Folder entries are not counted, so an archive holding nothing but folders ends with 0
        // files.
        if ( archive.extract(entry, QDir(staging.path())) && QFileInfo(QDir(staging.path()).filePath(path)).isFile() )
            files++;
    }

    // Tested before the count: an archive that breaks off after some files has a count above 0 and
    // must still be refused.
    if ( !archive.error().isEmpty() )
    {
        result.error = archive.error();
        return result;
    }
    if ( files == 0 )
    {
        result.error = tr("Didn't download any files");
        return result;
    }
    if ( !move_into_place(staging.path(), target) )
    {
        result.error = tr("Could not install the set in %1").arg(target);
        return result;
    }
    result.installed = true;
    return result;
}

} // namespace orvanth::emoji
