#pragma once

#include <QByteArray>
#include <QDir>
#include <QObject>
#include <QString>

#include <iterator>
#include <memory>

#include "app/log/log_line.hpp"
#include "utils/tar/archive_entry.hpp"

namespace orvanth::utils::tar {

/// Largest entry written to disk by default.
constexpr qint64 default_max_entry_size = qint64(256) * 1024 * 1024;
/// Largest amount written by one archive by default.
constexpr qint64 default_max_total_size = qint64(2) * 1024 * 1024 * 1024;
/// Most entries read from one archive by default: several emoji sets, each file in
/// several sizes, stay well below it.
constexpr int default_max_entries = 50000;

/// Reads an archive of any format and compression libarchive knows, entry by entry,
/// and extracts chosen entries below a folder.
///
/// Archives come from downloads, so extraction writes regular files and folders only,
/// never outside the target folder, with no permissions, owners or flags of their own,
/// and within size limits.
class TapeArchive : public QObject
{
    Q_OBJECT

public:
    class iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ArchiveEntry;
        using difference_type = std::ptrdiff_t;
        using pointer = const ArchiveEntry*;
        using reference = const ArchiveEntry&;

        iterator(TapeArchive* archive, ArchiveEntry entry)
            : archive(archive), entry(std::move(entry))
        {}

        reference operator*() const { return entry; }
        pointer operator->() const { return &entry; }
        iterator& operator++();
        bool operator==(const iterator& other) const { return archive == other.archive && entry == other.entry; }
        bool operator!=(const iterator& other) const { return !(*this == other); }

    private:
        TapeArchive* archive;
        ArchiveEntry entry;
    };

    /// Opens the archive in the file @p filename.
    explicit TapeArchive(const QString& filename);
    /// Opens the archive held in @p data (kept alive by the archive).
    explicit TapeArchive(const QByteArray& data);
    ~TapeArchive() override;

    /// The next entry, or the end marker.
    ArchiveEntry next();
    iterator begin();
    iterator end();

    /// Writes @p entry, the one next() returned last, below @p destination.
    bool extract(const ArchiveEntry& entry, const QDir& destination);

    /// Text of the last fatal libarchive error, empty otherwise.
    QString error() const;
    bool finished() const;

    void set_size_limits(qint64 max_entry_size, qint64 max_total_size);
    /// Past @p max_entries entries the archive ends with an error, as a fatal one would.
    void set_entry_limit(int max_entries);

Q_SIGNALS:
    void message(const QString& message, app::log::Severity severity);

private:
    class Private;
    std::unique_ptr<Private> const d;
};

/// "major.minor.patch" of the libarchive the editor is built against.
QString libarchive_version();

} // namespace orvanth::utils::tar
