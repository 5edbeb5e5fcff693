#include "io/sync_files.hpp"

#include "io/system_error.hpp"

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

/**
 * Threads that wait for files at once. The disk's queue and the journal merge the flushes
 * of files waited for side by side: one thread waiting for each file in turn paid a flush
 * per file (40 small files took 150-750 ms on a busy disk, against 7-30 ms on 8 threads).
 */
constexpr std::size_t most_syncers = 8;

QString failed(const QString& path, int error)
{
    return path + QStringLiteral(": ") + system_error_text(error);
}

enum class Kind
{
    File,
    Folder,
};

/// Empty when the data of the file at @p path, or the entries of the folder, are on the
/// disk, else the failure. A file's writing was started when it was committed.
QString sync_path(const QString& path, Kind kind)
{
    const int flags = kind == Kind::Folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_CLOEXEC;
    const int descriptor = ::open(QFile::encodeName(path).constData(), flags);
    if ( descriptor < 0 )
        return failed(path, errno);
    const bool synced = (kind == Kind::Folder ? ::fsync(descriptor) : ::fdatasync(descriptor)) == 0;
    const int error = errno;
    ::close(descriptor);
    return synced ? QString() : failed(path, error);
}

QString sync_folders(const std::set<QString>& folders)
{
    for ( const QString& folder : folders )
    {
        const QString failure = sync_path(folder, Kind::Folder);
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
    /// Every file added, in order, and the first that no thread has taken yet.
    QStringList paths;
    qsizetype next = 0;
    /// Threads waiting for a file.
    std::size_t idle = 0;
    bool closing = false;
    /// The first file, in the order added, that could not be made durable.
    qsizetype failed_index = -1;
    QString failure;
    /// Those of every file added, told as they are added.
    std::set<QString> folders;
    std::vector<std::thread> workers;

    /// Takes the files one at a time, in the order added, beside the other threads.
    void work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for ( ;; )
        {
            idle++;
            added.wait(lock, [this] { return closing || next < paths.size(); });
            idle--;
            if ( next >= paths.size() )
                return;
            // After a failure the rest is not waited for: the run fails anyway. Those
            // taken before it are, so the first failure in order is the one told.
            if ( failed_index >= 0 )
            {
                next = paths.size();
                continue;
            }
            const qsizetype index = next++;
            const QString path = paths[index];
            lock.unlock();
            const QString result = sync_path(path, Kind::File);
            lock.lock();
            if ( !result.isEmpty() && (failed_index < 0 || index < failed_index) )
            {
                failed_index = index;
                failure = result;
            }
        }
    }
};

FileSync::FileSync()
    : d(std::make_unique<Private>())
{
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
        d->paths.push_back(path);
        d->folders.insert(std::move(folder));
        // Another thread while every one has a file to wait for.
        const std::size_t waiting = std::size_t(d->paths.size() - d->next);
        if ( waiting > d->idle && d->workers.size() < most_syncers )
            d->workers.emplace_back([this] { d->work(); });
    }
    d->added.notify_one();
}

bool FileSync::finish(QString* failure)
{
    std::vector<std::thread> workers;
    std::set<QString> folders;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->closing = true;
        workers.swap(d->workers);
        folders.swap(d->folders);
    }
    d->added.notify_all();
    // Every name is in its folder by now: the folders reach the disk here while the
    // last files do on the workers, in the same journal commit where there is one,
    // rather than in another one after it.
    const QString folder_failure = sync_folders(folders);
    for ( std::thread& worker : workers )
        worker.join();
    if ( d->failure.isEmpty() )
        d->failure = folder_failure;
    if ( failure )
        *failure = d->failure;
    return d->failure.isEmpty();
}

} // namespace orvanth::io
