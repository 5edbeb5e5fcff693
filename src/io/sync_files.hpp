#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace orvanth::io {

/**
 * Waits until the files at @p paths, and their names in their folders, are on the disk.
 *
 * Many files committed without waiting (LinkedFile) are flushed together: the writing
 * of all of them is started before any is waited for, so the disk's journal is
 * committed a few times for the lot rather than once per file. Only regular files are
 * to be given. False with @p failure set to "path: reason" for the first file that
 * could not be written.
 */
bool sync_files(const QStringList& paths, QString* failure);

/**
 * sync_files() on a thread of its own, for files added while a run goes on writing
 * others: they are flushed in batches of whatever was added meanwhile, beside the run
 * rather than after it, and finish() waits for the last ones.
 */
class FileSync
{
public:
    FileSync();
    /// Waits for the files added, as finish() does.
    ~FileSync();

    FileSync(const FileSync&) = delete;
    FileSync& operator=(const FileSync&) = delete;

    /// A regular file, complete under its name.
    void add(const QString& path);
    /// Waits until every file added and their folders are on the disk; false with
    /// @p failure set as by sync_files(). Nothing may be added afterwards.
    bool finish(QString* failure);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io
