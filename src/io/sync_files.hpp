#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace orvanth::io {

/**
 * Makes files committed without waiting (LinkedFile), and their names in their folders,
 * durable on a thread of its own while a run goes on writing others.
 *
 * Files are flushed in batches of whatever was added meanwhile: the writing of all of a
 * batch is started before any is waited for, so the disk's journal is committed a few
 * times for the lot rather than once per file, beside the run rather than after it.
 * finish() waits for the last ones.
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
    /// @p failure set to "path: reason" for the first file that could not be written.
    /// Nothing may be added afterwards.
    bool finish(QString* failure);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io
