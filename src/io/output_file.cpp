/*
 * Writes to a path through one of three back ends, chosen in open() by what the path names at that
 * moment. The order of calls is open(), then writes to device(), then commit(); an object
 * destroyed without a successful commit cancels itself. Failures leave their text in the shared
 * private state, from which reason() and error_string() read it.
 */
#include "io/output_file.hpp"

#include <cerrno>

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include "io/linked_file.hpp"

namespace orvanth::io {

namespace {

enum class TargetKind
{
    RegularOrAbsent,
    Stream,
    Folder,
    Other,
};

TargetKind target_kind(const QString& path)
{
    // stat() follows links: a link to a regular file is saved like the file itself.
    struct stat info;
    // Every failure of stat() counts as absent, a folder that may not be searched included.
    // Opening the save file then fails and supplies the reason.
    if ( ::stat(QFile::encodeName(path).constData(), &info) != 0 )
        return TargetKind::RegularOrAbsent;
    if ( S_ISREG(info.st_mode) )
        return TargetKind::RegularOrAbsent;
    if ( S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode) )
        return TargetKind::Stream;
    if ( S_ISDIR(info.st_mode) )
        return TargetKind::Folder;
    return TargetKind::Other;
}

QString tr(const char* text)
{
    return QCoreApplication::translate("OutputFile", text);
}

} // namespace

class OutputFile::Private
{
public:
    Private(const QString& path, Sync sync) : path(path), sync(sync) {}

    void fail(const QString& why)
    {
        reason = why;
    }

    QString path;
    Sync sync;
    // A successful open() leaves one of these three set, and device() and commit() choose by which
    // one it is.
    std::unique_ptr<LinkedFile> linked;
    std::unique_ptr<QSaveFile> save_file;
    std::unique_ptr<QFile> stream;
    QString reason;
    // Turns cancel() into a no-op, so the destructor leaves a finished file alone.
    bool committed = false;
};

OutputFile::OutputFile(const QString& path, Sync sync)
    : d(std::make_unique<Private>(path, sync))
{
}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::open()
{
    switch ( target_kind(d->path) )
    {
        case TargetKind::RegularOrAbsent:
            if ( d->sync == Sync::Later )
            {
                d->linked = std::make_unique<LinkedFile>(d->path);
                if ( d->linked->open() )
                    return true;
                // Written through a save file instead, which also says why it cannot be.
                d->linked.reset();
            }
            // The linked file must be null by now, because device() and commit() look at it before
            // the save file.
            d->save_file = std::make_unique<QSaveFile>(d->path);
            if ( !d->save_file->open(QIODevice::WriteOnly) )
            {
                d->fail(d->save_file->errorString());
                return false;
            }
            return true;
        case TargetKind::Stream:
            d->stream = std::make_unique<QFile>(d->path);
            // Unbuffered: a device that refuses bytes says so at the write, not at a later flush.
            if ( !d->stream->open(QIODevice::WriteOnly | QIODevice::Unbuffered) )
            {
                d->fail(d->stream->errorString());
                return false;
            }
            return true;
        case TargetKind::Folder:
            d->fail(tr("it is a folder"));
            return false;
        case TargetKind::Other:
            d->fail(tr("it is neither a regular file, a character device nor a fifo"));
            return false;
    }
    return false;
}

// Call only after open() has returned true, since otherwise there is no device to refer to.
QIODevice& OutputFile::device()
{
    if ( d->stream )
        return *d->stream;
    if ( d->linked )
        return d->linked->device();
    return *d->save_file;
}

bool OutputFile::commit()
{
    if ( d->stream )
    {
        // The error is checked before close(), which clears it on success. A last write that the
        // device refused thus fails the commit even if the caller ignored its result.
        if ( d->stream->error() != QFileDevice::NoError || !d->stream->flush() )
        {
            d->fail(d->stream->errorString());
            return false;
        }
        d->stream->close();
        d->committed = true;
        return true;
    }
    if ( d->linked )
    {
        if ( !d->linked->commit() )
        {
            d->fail(d->linked->reason());
            return false;
        }
        d->committed = true;
        return true;
    }
    // QSaveFile remembers a write error until commit(), which then discards the temporary file
    // instead of renaming it.
    if ( !d->save_file || !d->save_file->commit() )
    {
        d->fail(d->save_file ? d->save_file->errorString() : tr("it is not open"));
        return false;
    }
    d->committed = true;
    return true;
}

void OutputFile::cancel()
{
    if ( d->committed )
        return;
    // A stream is not handled here, as bytes already sent to a device or fifo cannot be taken
    // back.
    if ( d->save_file )
        d->save_file->cancelWriting();
    // Closing an anonymous file is all it takes to drop it.
    if ( d->linked )
        d->linked->device().close();
}

bool OutputFile::direct() const
{
    // False until open() has run, whatever the path names.
    return bool(d->stream);
}

QString OutputFile::error_string() const
{
    // Both arguments go into one arg() call, so a path such as "clip%2.png" is not itself searched
    // for placeholders.
    return tr("Could not write %1: %2").arg(d->path, d->reason);
}

QString OutputFile::reason() const
{
    return d->reason;
}

// Sorts the path as open() does but opens nothing, so it can be asked before any OutputFile
// exists.
QString OutputFile::series_refusal(const QString& path)
{
    switch ( target_kind(path) )
    {
        case TargetKind::RegularOrAbsent:
            return {};
        case TargetKind::Stream:
            return tr("it is a device or a fifo, and numbered frames are written only beside a regular file");
        case TargetKind::Folder:
            return tr("it is a folder");
        case TargetKind::Other:
            return tr("it is neither a regular file, a character device nor a fifo");
    }
    return {};
}

} // namespace orvanth::io
