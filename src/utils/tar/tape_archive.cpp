/*
 * Reads an archive through libarchive one header at a time and writes chosen entries to disk. A
 * constructor opens the reader, next() moves to a following header and creates the disk writer on
 * first use, and extract() checks that entry and streams its blocks from reader to writer. An
 * entry has to be extracted before next() is called again, because both use the reader's current
 * position. The finished flag starts out true and only a successful open clears it, so a failed
 * open yields no entries.
 */
#include "utils/tar/tape_archive.hpp"

#include <QFile>
#include <QFileInfo>

#include "app/log/log.hpp"
#include "utils/tar/archive_entry_p.hpp"
#include "utils/tar/archive_library.hpp"
#include "utils/tar/entry_path.hpp"

namespace orvanth::utils::tar {

namespace {

constexpr size_t read_block_size = 10240;
// Damaged headers are skipped, but a stream of them must not keep the reader spinning.
constexpr int max_failed_headers = 100;
// Extracted files are plain data: no execute, setuid or world-writable bits from the archive.
constexpr int file_permissions = 0644;
constexpr int folder_permissions = 0755;

} // namespace

class TapeArchive::Private
{
public:
    explicit Private(TapeArchive* parent) : parent(parent) {}

    // Runs before the members are destroyed, so the reader is closed while data, which it may be
    // reading from, still exists.
    ~Private()
    {
        close_writer();
        close_reader();
    }

    /// False, with the reason reported, when libarchive is not installed: the archive
    /// then reads as finished, with no entry.
    bool library_loaded()
    {
        if ( load_archive_library(&error) )
            return true;
        report(error, app::log::Error);
        return false;
    }

    void open_reader()
    {
        reader = archive_lib().archive_read_new();
        archive_lib().archive_read_support_format_all(reader);
        archive_lib().archive_read_support_filter_all(reader);
    }

    // Takes the result of the open call. Anything below ARCHIVE_OK, a warning included, is
    // reported before the reader is freed, because the message text belongs to it.
    void opened(int result)
    {
        if ( result < ARCHIVE_OK )
        {
            handle_message(result, reader);
            close_writer();
            close_reader();
            return;
        }
        finished = false;
    }

    void close_reader()
    {
        // With no handle nothing is called, which matters when the library was never loaded:
        // archive_lib() would end the program.
        if ( reader )
        {
            archive_lib().archive_read_close(reader);
            archive_lib().archive_read_free(reader);
            reader = nullptr;
        }
    }

    void close_writer()
    {
        if ( writer )
        {
            archive_lib().archive_write_close(writer);
            archive_lib().archive_write_free(writer);
            writer = nullptr;
        }
    }

    // Ends the archive for good. The writer is null afterwards, so code that may have come through
    // here has to check it again; the reader stays open until destruction.
    void finish()
    {
        finished = true;
        close_writer();
    }

    void handle_message(int code, archive* handle)
    {
        // ARCHIVE_EOF is positive, so the normal end of an archive is not reported.
        if ( code >= ARCHIVE_OK )
            return;

        const char* text = handle ? archive_lib().archive_error_string(handle) : nullptr;
        QString message = text ? QString::fromUtf8(text) : TapeArchive::tr("Unknown archive error %1").arg(code);
        app::log::Severity severity = app::log::Info;
        // Only a fatal code sets error; milder ones are reported and leave it as it was.
        if ( code == ARCHIVE_FATAL )
        {
            severity = app::log::Error;
            error = message;
        }
        else if ( code == ARCHIVE_FAILED )
        {
            severity = app::log::Warning;
        }
        report(message, severity);
    }

    void report(const QString& message, app::log::Severity severity)
    {
        app::log::Log(QStringLiteral("tar")).log(message, severity);
        Q_EMIT parent->message(message, severity);
    }

    void refuse(const QString& path, const QString& reason)
    {
        report(TapeArchive::tr("Not extracting \"%1\": %2").arg(path, reason), app::log::Warning);
    }

    /// Why @p entry may not be written, or an empty text when it may.
    QString unsafe_kind(archive_entry* entry) const
    {
        // A hard link can carry the type of a regular file, so the type check below would let it
        // through.
        if ( archive_lib().archive_entry_hardlink(entry) )
            return TapeArchive::tr("links are not extracted");
        switch ( archive_lib().archive_entry_filetype(entry) )
        {
            case AE_IFREG:
            case AE_IFDIR:
                return {};
            case AE_IFLNK:
                return TapeArchive::tr("links are not extracted");
            default:
                return TapeArchive::tr("only files and folders are extracted");
        }
    }

    bool copy_data(const QString& path)
    {
        const void* block;
        size_t size;
        la_int64_t offset;
        while ( true )
        {
            int result = archive_lib().archive_read_data_block(reader, &block, &size, &offset);
            if ( result == ARCHIVE_EOF )
                return true;
            if ( result < ARCHIVE_OK )
            {
                handle_message(result, reader);
                if ( result == ARCHIVE_FATAL )
                    finish();
                if ( result <= ARCHIVE_FAILED )
                    return false;
                return true;
            }

            // Checked for each block, because the size in the header need not match the data. The
            // end position counts holes of a sparse file against the entry limit, while the total
            // grows by the block size only: 512 bytes at offset 10240 end at 10752 and add 512.
            qint64 end = qint64(offset) + qint64(size);
            if ( end > max_entry_size || total_written + qint64(size) > max_total_size )
            {
                refuse(path, TapeArchive::tr("the data is larger than the size limit"));
                return false;
            }

            la_ssize_t written = archive_lib().archive_write_data_block(writer, block, size, offset);
            if ( written < ARCHIVE_OK )
            {
                handle_message(int(written), writer);
                if ( written == ARCHIVE_FATAL )
                    finish();
                if ( written <= ARCHIVE_FAILED )
                    return false;
                return true;
            }
            total_written += qint64(size);
        }
    }

    TapeArchive* parent;
    archive* reader = nullptr;
    archive* writer = nullptr;
    QByteArray data;
    QString error;
    bool finished = true;
    qint64 max_entry_size = default_max_entry_size;
    qint64 max_total_size = default_max_total_size;
    // Summed over all entries and never reduced, so data of a file that is removed after a failure
    // still counts.
    qint64 total_written = 0;
    int max_entries = default_max_entries;
    int entries_read = 0;
};

TapeArchive::iterator& TapeArchive::iterator::operator++()
{
    entry = archive->next();
    return *this;
}

// Nothing can be connected to message() during construction, so callers learn of a failed open
// from finished() and error().
TapeArchive::TapeArchive(const QString& filename)
    : d(std::make_unique<Private>(this))
{
    if ( !d->library_loaded() )
        return;
    d->open_reader();
    d->opened(archive_lib().archive_read_open_filename(d->reader, filename.toUtf8().constData(), read_block_size));
}

TapeArchive::TapeArchive(const QByteArray& data)
    : d(std::make_unique<Private>(this))
{
    // Keeps the bytes alive, since libarchive reads from this memory without copying it.
    d->data = data;
    // libarchive reads no bytes as an empty archive; for a download that is a failure.
    if ( data.isEmpty() )
    {
        d->error = tr("No archive data");
        d->report(d->error, app::log::Error);
        return;
    }
    if ( !d->library_loaded() )
        return;
    d->open_reader();
    d->opened(archive_lib().archive_read_open_memory(d->reader, d->data.constData(), size_t(d->data.size())));
}

TapeArchive::~TapeArchive() = default;

// Passes over damaged headers and entries with a negative size. The returned entry points into the
// reader and is overwritten by the following call.
ArchiveEntry TapeArchive::next()
{
    if ( d->finished )
        return {};

    if ( !d->writer )
    {
        d->writer = archive_lib().archive_write_disk_new();
        // Times are kept; permissions, owners, ACLs, flags and attributes are not.
        archive_lib().archive_write_disk_set_options(d->writer,
            ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS);
        archive_lib().archive_write_disk_set_standard_lookup(d->writer);
    }

    if ( !d->reader )
    {
        d->close_writer();
        return {};
    }

    archive_entry* entry = nullptr;
    // Counts within one call and is not reset by an entry skipped for its size: up to 99 damaged
    // headers are passed over, the 100th ends the archive.
    int failed_headers = 0;
    while ( true )
    {
        int result = archive_lib().archive_read_next_header(d->reader, &entry);
        d->handle_message(result, d->reader);
        if ( result == ARCHIVE_FAILED )
        {
            if ( ++failed_headers < max_failed_headers )
                continue;
            d->error = tr("Too many damaged entries");
            d->report(d->error, app::log::Error);
            d->finish();
            return {};
        }
        if ( result == ARCHIVE_EOF || result == ARCHIVE_FATAL )
        {
            d->finish();
            return {};
        }
        if ( archive_lib().archive_entry_size(entry) < 0 )
            continue;
        break;
    }

    // Each entry costs a file or a folder on disk: a stream of tiny ones must end.
    if ( ++d->entries_read > d->max_entries )
    {
        // With the default of 50000 this is reached at entry 50001; entries that were not
        // extracted count too.
        d->error = tr("Too many entries: the archive has more than %1").arg(d->max_entries);
        d->report(d->error, app::log::Error);
        d->finish();
        return {};
    }

    auto data = std::make_unique<ArchiveEntry::Private>();
    data->entry = entry;
    // Null when the name cannot be given as UTF-8; the path is then empty, which extract()
    // refuses.
    const char* path = archive_lib().archive_entry_pathname_utf8(entry);
    data->path = path ? QString::fromUtf8(path) : QString();
    return ArchiveEntry(std::move(data));
}

// Consumes an entry, so a second call goes on from the current position instead of starting over.
TapeArchive::iterator TapeArchive::begin()
{
    return iterator(this, next());
}

TapeArchive::iterator TapeArchive::end()
{
    return iterator(this, {});
}

// The checks on path, kind and declared size all come before the header is written, so an entry
// they refuse leaves nothing on disk.
bool TapeArchive::extract(const ArchiveEntry& entry, const QDir& destination)
{
    if ( !entry.valid() || d->finished || !d->writer )
        return false;

    archive_entry* raw = entry.d->entry;
    const QString& path = entry.d->path;

    std::optional<QString> relative = safe_relative_path(path);
    if ( !relative )
    {
        d->refuse(path, tr("the path leaves the target folder"));
        return false;
    }

    bool folder = archive_lib().archive_entry_filetype(raw) == AE_IFDIR;
    if ( relative->isEmpty() )
    {
        // "./" names the target folder itself, which already exists.
        if ( folder && !archive_lib().archive_entry_hardlink(raw) )
            return true;
        d->refuse(path, tr("the path names the target folder"));
        return false;
    }

    QString unsafe = d->unsafe_kind(raw);
    if ( !unsafe.isEmpty() )
    {
        d->refuse(path, unsafe);
        return false;
    }

    // An entry without a stored size gives 0 and passes here; copy_data() then applies the limits
    // to the real data.
    qint64 size = archive_lib().archive_entry_size(raw);
    if ( size > d->max_entry_size || d->total_written + size > d->max_total_size )
    {
        d->refuse(path, tr("the entry is larger than the size limit"));
        return false;
    }

    // Resolve links in the folder itself, so that the link check only meets the entry's own path.
    QString base = QFileInfo(destination.absolutePath()).canonicalFilePath();
    if ( base.isEmpty() )
        base = destination.absolutePath();
    QString target = QDir(base).absoluteFilePath(*relative);

    // Changes the reader's own entry, so the header is written with the new location and plain
    // permissions. The path used in messages is a separate copy and stays as it was in the
    // archive.
    archive_lib().archive_entry_set_pathname(raw, target.toUtf8().constData());
    archive_lib().archive_entry_set_perm(raw, folder ? folder_permissions : file_permissions);
    archive_lib().archive_entry_acl_clear(raw);
    archive_lib().archive_entry_xattr_clear(raw);
    archive_lib().archive_entry_set_fflags(raw, 0, 0);

    int result = archive_lib().archive_write_header(d->writer, raw);
    if ( result < ARCHIVE_OK )
    {
        d->handle_message(result, d->writer);
        if ( result == ARCHIVE_FATAL )
            d->finish();
        if ( result <= ARCHIVE_FAILED )
            return false;
    }

    bool copied = folder || d->copy_data(path);
    // copy_data() may have closed the writer through finish(); that counts as fatal. Otherwise the
    // entry is finished even after a failed copy, so that the file is closed before it is removed
    // below.
    result = d->writer ? archive_lib().archive_write_finish_entry(d->writer) : ARCHIVE_FATAL;
    if ( result < ARCHIVE_OK && d->writer )
    {
        d->handle_message(result, d->writer);
        if ( result == ARCHIVE_FATAL )
            d->finish();
    }

    if ( !copied )
    {
        // A partly written file is not the entry: leave nothing behind.
        QFile::remove(target);
        return false;
    }
    // A warning still counts as extracted: ARCHIVE_WARN is -20 and passes, ARCHIVE_FAILED is -25
    // and does not.
    return result >= ARCHIVE_WARN;
}

QString TapeArchive::error() const
{
    return d->error;
}

bool TapeArchive::finished() const
{
    return d->finished;
}

void TapeArchive::set_entry_limit(int max_entries)
{
    d->max_entries = max_entries;
}

void TapeArchive::set_size_limits(qint64 max_entry_size, qint64 max_total_size)
{
    d->max_entry_size = max_entry_size;
    d->max_total_size = max_total_size;
}

// The number holds three digits each for minor and patch: 1002003 gives 1002003 / 1000000 = 1,
// 1002003 / 1000 % 1000 = 2 and 1002003 % 1000 = 3, so "1.2.3". It comes from the header, not from
// the library loaded at run time.
QString libarchive_version()
{
    constexpr int major_factor = 1000000;
    constexpr int minor_factor = 1000;
    return QStringLiteral("%1.%2.%3")
        .arg(ARCHIVE_VERSION_NUMBER / major_factor)
        .arg(ARCHIVE_VERSION_NUMBER / minor_factor % minor_factor)
        .arg(ARCHIVE_VERSION_NUMBER % minor_factor);
}

} // namespace orvanth::utils::tar
