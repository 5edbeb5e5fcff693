#include "io/sync_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace orvanth::io {

namespace {

/// Files held open at once: well under the usual limit of 1024 descriptors.
constexpr int files_per_batch = 256;

QString failed(const QString& path, int error)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

/// Empty when the folder's entries are on the disk, else the failure.
QString sync_folder(const QString& path)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if ( descriptor < 0 )
        return failed(path, errno);
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    return synced ? QString() : failed(path, error);
}

/// One batch: every file's writing is started, then each is waited for.
QString sync_batch(const QStringList& paths, qsizetype first, qsizetype end)
{
    std::vector<int> descriptors;
    QString failure;
    for ( qsizetype i = first; i < end && failure.isEmpty(); i++ )
    {
        const int descriptor = ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_CLOEXEC);
        if ( descriptor < 0 )
        {
            failure = failed(paths[i], errno);
            break;
        }
        descriptors.push_back(descriptor);
        // Only a hint: a file system without it still syncs below.
        ::sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for ( std::size_t i = 0; i < descriptors.size(); i++ )
    {
        if ( failure.isEmpty() && ::fdatasync(descriptors[i]) != 0 )
            failure = failed(paths[first + qsizetype(i)], errno);
        ::close(descriptors[i]);
    }
    return failure;
}

} // namespace

bool sync_files(const QStringList& paths, QString* failure)
{
    QString first_failure;
    for ( qsizetype first = 0; first < paths.size() && first_failure.isEmpty(); first += files_per_batch )
        first_failure = sync_batch(paths, first, std::min(paths.size(), first + files_per_batch));

    // A file's new name is part of its folder.
    std::set<QString> folders;
    for ( const QString& path : paths )
        folders.insert(QFileInfo(path).absolutePath());
    for ( const QString& folder : folders )
    {
        if ( !first_failure.isEmpty() )
            break;
        first_failure = sync_folder(folder);
    }

    if ( failure )
        *failure = first_failure;
    return first_failure.isEmpty();
}

} // namespace orvanth::io
