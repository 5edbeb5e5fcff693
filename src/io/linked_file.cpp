#include "io/linked_file.hpp"

#include "io/system_error.hpp"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>

namespace orvanth::io {

namespace {

/// Links followed to the file they name, as a save file follows them.
constexpr int max_link_depth = 128;
/// Names tried for the second link that replaces an existing file.
constexpr int replacement_attempts = 16;
constexpr mode_t new_file_mode = 0666;
/// An existing file's copy stays private until it has the file's permissions.
constexpr mode_t private_mode = 0600;
constexpr mode_t permission_bits = 07777;

/// The file a path names, through its links; the path itself when they loop.
QString link_target(const QString& path)
{
    QFileInfo info(path);
    if ( !info.isSymLink() )
        return path;
    int depth = max_link_depth;
    while ( --depth && info.isSymLink() )
        info.setFile(info.symLinkTarget());
    return depth > 0 ? info.filePath() : path;
}

/// Anonymous files are linked by their /proc name (linking the descriptor itself needs
/// a privilege): without /proc they cannot be named at all.
bool proc_fd_available()
{
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

} // namespace

class LinkedFile::Private
{
public:
    QString path;
    QString target;
    QFile file;
    int descriptor = -1;
    bool committed = false;
    QString reason;

    QByteArray proc_name() const
    {
        return "/proc/self/fd/" + QByteArray::number(descriptor);
    }

    /// The anonymous file under @p name; false with errno set when @p name is taken or refused.
    bool link_as(const QByteArray& name) const
    {
        return ::linkat(AT_FDCWD, proc_name().constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0;
    }

    /// An existing file is replaced in one step: the complete file gets a second name
    /// beside it first, which is then renamed over it.
    bool replace(const QByteArray& target_name)
    {
        for ( int attempt = 0; attempt < replacement_attempts; attempt++ )
        {
            const QByteArray spare = target_name + '.' +
                QByteArray::number(QRandomGenerator::global()->generate(), 16);
            if ( !link_as(spare) )
            {
                if ( errno == EEXIST )
                    continue;
                reason = system_error_text(errno);
                return false;
            }
            if ( ::rename(spare.constData(), target_name.constData()) != 0 )
            {
                reason = system_error_text(errno);
                ::unlink(spare.constData());
                return false;
            }
            return true;
        }
        reason = system_error_text(EEXIST);
        return false;
    }
};

LinkedFile::LinkedFile(const QString& path)
    : d(std::make_unique<Private>())
{
    d->path = path;
}

LinkedFile::~LinkedFile() = default;

bool LinkedFile::open()
{
    if ( !proc_fd_available() )
        return false;
    d->target = link_target(d->path);
    const QByteArray target = QFile::encodeName(d->target);
    const QByteArray folder = QFile::encodeName(QFileInfo(d->target).absolutePath());

    struct stat existing;
    const bool exists = ::stat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    d->descriptor = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, exists ? private_mode : new_file_mode);
    if ( d->descriptor < 0 )
        return false;
    if ( exists && ::fchmod(d->descriptor, existing.st_mode & permission_bits) != 0 )
    {
        ::close(d->descriptor);
        d->descriptor = -1;
        return false;
    }
    if ( !d->file.open(d->descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) )
    {
        ::close(d->descriptor);
        d->descriptor = -1;
        return false;
    }
    return true;
}

QFile& LinkedFile::device()
{
    return d->file;
}

bool LinkedFile::commit()
{
    if ( d->committed )
        return true;
    if ( d->descriptor < 0 || !d->file.isOpen() )
    {
        d->reason = system_error_text(EBADF);
        return false;
    }
    if ( d->file.error() != QFileDevice::NoError || !d->file.flush() )
    {
        d->reason = d->file.errorString();
        return false;
    }
    const QByteArray target = QFile::encodeName(d->target);
    if ( !d->link_as(target) )
    {
        if ( errno != EEXIST )
        {
            d->reason = system_error_text(errno);
            return false;
        }
        if ( !d->replace(target) )
            return false;
    }
    d->committed = true;
    // The disk starts writing it now, beside the rest of the run, so the pass that makes
    // the files durable together (FileSync) has little left to wait for. Only a hint.
    ::sync_file_range(d->descriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
    d->file.close();
    return true;
}

QString LinkedFile::reason() const
{
    return d->reason;
}

} // namespace orvanth::io
