/*
 * Holds what an entry handle refers to: a borrowed libarchive pointer and a decoded path.
 */
#pragma once

#include "utils/tar/archive_entry.hpp"

struct archive_entry;

namespace orvanth::utils::tar {

class ArchiveEntry::Private
{
public:
    archive_entry* entry = nullptr;
    QString path;
};

} // namespace orvanth::utils::tar
