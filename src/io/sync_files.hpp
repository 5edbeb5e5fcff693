#pragma once

#include <memory>

#include <QString>
#include <QStringList>

namespace orvanth::io {

/**
 * Makes files committed without waiting (LinkedFile), and their names in their folders,
 * durable on threads of its own while a run goes on writing others.
 *
 * Files are waited for side by side, a few threads each taking the next file added: the
 * disk merges flushes asked for at once, where waiting for one file after the other
 * paid a flush for each, and so did the run at its end. finish() waits for the last ones.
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
