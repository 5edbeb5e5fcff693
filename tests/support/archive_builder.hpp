/*
 * Writes the given entries, in order, to a tar or zip archive held in memory and returns its
 * bytes. Each entry sends its header before its content, and the result is cut to length after the
 * writer closes.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include <vector>

namespace orvanth::test {

/// One entry to write into a test archive.
struct TestEntry
{
    enum Kind { File, Folder, Symlink, Hardlink, Fifo, Device };

    // A path alone makes an empty regular file with mode 0644.
    TestEntry(QString path, Kind kind = File, QByteArray content = {}, QString link = {}, int mode = 0644)
        : path(std::move(path)), kind(kind), content(std::move(content)), link(std::move(link)), mode(mode)
    {}

    // Passed on as UTF-8 without any cleaning, so a path such as "../x" reaches libarchive as
    // written.
    QString path;
    Kind kind;
    QByteArray content;
    // Target of a Symlink or Hardlink; the other kinds ignore it.
    QString link;
    int mode;
};

enum class TestArchiveFormat { TarGz, Zip, Tar };

/// Builds an archive in memory with libarchive's writer, hostile entries included.
inline QByteArray build_archive(const std::vector<TestEntry>& entries, TestArchiveFormat format = TestArchiveFormat::TarGz)
{
    // Format and filter must be set before the writer is opened.
    archive* writer = archive_write_new();
    switch ( format )
    {
        case TestArchiveFormat::TarGz:
            archive_write_set_format_pax_restricted(writer);
            archive_write_add_filter_gzip(writer);
            break;
        case TestArchiveFormat::Zip:
            archive_write_set_format_zip(writer);
            break;
        case TestArchiveFormat::Tar:
            archive_write_set_format_pax_restricted(writer);
            break;
    }

    // Large enough for every fixture; libarchive reports the used size.
    QByteArray buffer(8 << 20, '\0');
    size_t used = 0;
    // The writer keeps pointers to the buffer's storage and to used, so neither may move or go
    // away before the close.
    archive_write_open_memory(writer, buffer.data(), size_t(buffer.size()), &used);

    for ( const TestEntry& e : entries )
    {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.toUtf8().constData());
        archive_entry_set_mtime(entry, 1700000000, 0);
        switch ( e.kind )
        {
            case TestEntry::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                // The size belongs to the header, so it must be known before any content is
                // written.
                archive_entry_set_size(entry, e.content.size());
                break;
            case TestEntry::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                break;
            case TestEntry::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.link.toUtf8().constData());
                break;
            case TestEntry::Hardlink:
                // libarchive has no file type for hard links: the link target on a regular entry
                // makes it one.
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.link.toUtf8().constData());
                archive_entry_set_size(entry, e.content.size());
                break;
            case TestEntry::Fifo:
                archive_entry_set_filetype(entry, AE_IFIFO);
                break;
            case TestEntry::Device:
                archive_entry_set_filetype(entry, AE_IFCHR);
                archive_entry_set_rdev(entry, 0x0103);
                break;
        }
        // Changes the permission bits only and leaves the file type set above.
        archive_entry_set_perm(entry, e.mode);
        archive_write_header(writer, entry);
        if ( !e.content.isEmpty() )
            archive_write_data(writer, e.content.constData(), size_t(e.content.size()));
        archive_entry_free(entry);
    }
    // Closing flushes the compressed tail and the end of the archive, so used is final only after
    // this.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.resize(qsizetype(used));
    return buffer;
}

} // namespace orvanth::test
