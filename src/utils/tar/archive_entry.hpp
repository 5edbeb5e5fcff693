#pragma once

#include <QString>

#include <memory>

namespace orvanth::utils::tar {

/// Handle of one archive entry; valid only until the archive reads the next header.
/// An entry without content is the end marker.
class ArchiveEntry
{
public:
    class Private;

    ArchiveEntry();
    explicit ArchiveEntry(std::unique_ptr<Private> d);
    ArchiveEntry(const ArchiveEntry& other);
    ArchiveEntry(ArchiveEntry&& other) noexcept;
    ArchiveEntry& operator=(const ArchiveEntry& other);
    ArchiveEntry& operator=(ArchiveEntry&& other) noexcept;
    ~ArchiveEntry();

    /// Path of the entry inside the archive.
    QString path() const;
    bool valid() const;

    /// Equal when both refer to the same libarchive entry, or both are end markers.
    /// The reader reuses one libarchive entry, so entries of one archive compare equal.
    bool operator==(const ArchiveEntry& other) const;
    bool operator!=(const ArchiveEntry& other) const { return !(*this == other); }

private:
    friend class TapeArchive;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::utils::tar
