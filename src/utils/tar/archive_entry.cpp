/*
 * Implements a value type over optional private data, where no data means the end marker. Copies
 * duplicate the path but share the libarchive entry, which is not owned here and not freed.
 */
#include "utils/tar/archive_entry.hpp"

#include "utils/tar/archive_entry_p.hpp"

namespace orvanth::utils::tar {

ArchiveEntry::ArchiveEntry() = default;

ArchiveEntry::ArchiveEntry(std::unique_ptr<Private> d)
    : d(std::move(d))
{}

ArchiveEntry::ArchiveEntry(const ArchiveEntry& other)
    : d(other.d ? std::make_unique<Private>(*other.d) : nullptr)
{}

ArchiveEntry::ArchiveEntry(ArchiveEntry&& other) noexcept = default;

ArchiveEntry& ArchiveEntry::operator=(const ArchiveEntry& other)
{
    if ( this != &other )
        d = other.d ? std::make_unique<Private>(*other.d) : nullptr;
    return *this;
}

ArchiveEntry& ArchiveEntry::operator=(ArchiveEntry&& other) noexcept = default;

// Defaulted here, where Private is complete, because unique_ptr must be able to delete it.
ArchiveEntry::~ArchiveEntry() = default;

QString ArchiveEntry::path() const
{
    return d ? d->path : QString();
}

bool ArchiveEntry::valid() const
{
    return d && d->entry;
}

bool ArchiveEntry::operator==(const ArchiveEntry& other) const
{
    if ( !d || !other.d )
        return !d && !other.d;
    return d->entry == other.d->entry;
}

} // namespace orvanth::utils::tar
