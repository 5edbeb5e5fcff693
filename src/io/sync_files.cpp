#include "io/sync_files.hpp"

#include "io/system_error.hpp"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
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
    return path + QStringLiteral(": ") + system_error_text(error);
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

/// The files, in batches; empty when all are on the disk.
QString sync_all(const QStringList& paths)
{
    for ( qsizetype first = 0; first < paths.size(); first += files_per_batch )
    {
        const QString failure = sync_batch(paths, first, std::min(paths.size(), first + files_per_batch));
        if ( !failure.isEmpty() )
            return failure;
    }
    return {};
}

QString sync_folders(const std::set<QString>& folders)
{
    for ( const QString& folder : folders )
    {
        const QString failure = sync_folder(folder);
        if ( !failure.isEmpty() )
            return failure;
    }
    return {};
}

} // namespace

class FileSync::Private
{
public:
    std::mutex mutex;
    std::condition_variable added;
    QStringList waiting;
    bool closing = false;
    QString failure;
    /// Those of every file added, told as they are added.
    std::set<QString> folders;
    std::thread worker;

    /// Takes what was added since the last batch: files committed while one batch is
    /// being flushed are flushed together in the next.
    void work()
    {
        for ( ;; )
        {
            QStringList batch;
            {
                std::unique_lock<std::mutex> lock(mutex);
                added.wait(lock, [this] { return closing || !waiting.isEmpty(); });
                if ( waiting.isEmpty() )
                    return;
                batch.swap(waiting);
            }
            // After a failure the rest is not waited for: the run fails anyway.
            if ( failure.isEmpty() )
                failure = sync_all(batch);
        }
    }
};

FileSync::FileSync()
    : d(std::make_unique<Private>())
{
    d->worker = std::thread([this] { d->work(); });
}

FileSync::~FileSync()
{
    finish(nullptr);
}

void FileSync::add(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->waiting.push_back(path);
        d->folders.insert(std::move(folder));
    }
    d->added.notify_one();
}

bool FileSync::finish(QString* failure)
{
    if ( d->worker.joinable() )
    {
        std::set<QString> folders;
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->closing = true;
            folders = d->folders;
        }
        d->added.notify_one();
        // Every name is in its folder by now: the folders reach the disk here while the
        // last files do on the worker, in the same journal commit where there is one,
        // rather than in another one after it.
        const QString folder_failure = sync_folders(folders);
        d->worker.join();
        if ( d->failure.isEmpty() )
            d->failure = folder_failure;
    }
    if ( failure )
        *failure = d->failure;
    return d->failure.isEmpty();
}

} // namespace orvanth::io
