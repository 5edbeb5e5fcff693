#pragma once

#include <memory>

#include <QIODevice>
#include <QString>

namespace orvanth::io {

/**
 * The file an export or a save writes.
 *
 * A regular file, or a name that does not exist yet, is written through a save file,
 * so that the target appears only once complete. A save file renames itself over the
 * target, which would replace a device node or a fifo with a regular file (as root,
 * /dev/full itself): those are written directly, since naming one is asking for its
 * output (a terminal, /dev/null, a pipe). Folders, sockets and block devices are refused.
 */
class OutputFile
{
public:
    /// When a regular file reaches the disk.
    enum class Sync
    {
        /// Before commit() returns.
        OnCommit,
        /// Later, when whoever wrote it hands it to a FileSync (the frames of an animation,
        /// flushed in batches); it is still complete under its name or absent.
        Later,
    };

    explicit OutputFile(const QString& path, Sync sync = Sync::OnCommit);
    /// Drops a save file that was not committed, leaving the target as it was.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Opens for writing; false with error_string() set.
    bool open();
    /// The open device to write into.
    QIODevice& device();
    /// Completes the file (renames the save file over the target); false with error_string() set.
    bool commit();
    /// Drops what was written to a save file.
    void cancel();
    /// Whether the target is written in place rather than through a save file.
    bool direct() const;

    /// The file's name and the system's reason for the last failure.
    QString error_string() const;
    /// The system's reason alone ("No space left on device", "it is a folder").
    QString reason() const;

    /**
     * Why no numbered series of files may be written beside @p path, empty when one may.
     * A series names new regular files in the target's folder: beside a device or a fifo
     * (/dev/null) it would fill that folder with them.
     */
    static QString series_refusal(const QString& path);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io
