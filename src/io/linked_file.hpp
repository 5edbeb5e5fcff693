#pragma once

#include <memory>

#include <QFile>
#include <QString>

namespace orvanth::io {

/**
 * A regular file written as an anonymous file in its folder and linked under its name
 * once complete, without waiting for the disk.
 *
 * A run that stops half way (killed, or failing) leaves nothing under the name, as with
 * a save file; unlike one, committing does not flush the file to the disk, which for a
 * run of many small files (the frames of an animation) took longer than writing them.
 * Whoever commits many of them makes them durable together (FileSync).
 * An existing file is replaced whole and keeps its permissions; a link is followed, and
 * its target replaced.
 */
class LinkedFile
{
public:
    explicit LinkedFile(const QString& path);
    /// Drops the anonymous file unless it was committed.
    ~LinkedFile();

    LinkedFile(const LinkedFile&) = delete;
    LinkedFile& operator=(const LinkedFile&) = delete;

    /// False when the folder cannot hold anonymous files (some file systems, no /proc)
    /// or refuses one: the caller then writes the file another way, which tells why.
    bool open();
    QFile& device();
    /// Puts the complete file under its name; false with reason() set.
    bool commit();
    /// The system's reason for the last failure.
    QString reason() const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::io
