#pragma once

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

} // namespace orvanth::io
