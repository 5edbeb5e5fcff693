#pragma once

/*
 * The libarchive functions the archive reader calls, looked up in the shared library the
 * first time an archive is opened. Linking it instead would make every run of the program
 * (a `--version`, a Lottie conversion, the frames of an animation) load and relocate it
 * and the compression libraries it pulls in before doing any work.
 */

#include <QString>

#include <archive.h>
#include <archive_entry.h>

#include "utils/shared_objects.hpp"

#define ORVANTH_ARCHIVE_FUNCTIONS(F) \
    F(archive_entry_acl_clear) F(archive_entry_filetype) F(archive_entry_hardlink) F(archive_entry_pathname_utf8) \
    F(archive_entry_set_fflags) F(archive_entry_set_pathname) F(archive_entry_set_perm) F(archive_entry_size) \
    F(archive_entry_xattr_clear) F(archive_error_string) F(archive_read_close) F(archive_read_data_block) \
    F(archive_read_free) F(archive_read_new) F(archive_read_next_header) F(archive_read_open_filename) \
    F(archive_read_open_memory) F(archive_read_support_filter_all) F(archive_read_support_format_all) \
    F(archive_write_close) F(archive_write_data_block) F(archive_write_disk_new) F(archive_write_disk_set_options) \
    F(archive_write_disk_set_standard_lookup) F(archive_write_finish_entry) F(archive_write_free) \
    F(archive_write_header)

namespace orvanth::utils::tar {

/// The entry points, named as in libarchive.
struct ArchiveLibrary
{
#define ORVANTH_ARCHIVE_POINTER(name) decltype(&::name) name = nullptr;
    ORVANTH_ARCHIVE_FUNCTIONS(ORVANTH_ARCHIVE_POINTER)
#undef ORVANTH_ARCHIVE_POINTER
};

/// A library looked up in a shared object, or why it could not be.
using LoadedArchiveLibrary = LoadedLibrary<ArchiveLibrary>;

/// Looks the functions up in the shared object @p soname, kept open for the life of the process.
LoadedArchiveLibrary load_archive_library_from(const char* soname);

/**
 * The installed libarchive, loaded on the first call; null when it is not installed or
 * lacks a function, with @p error saying which.
 */
const ArchiveLibrary* load_archive_library(QString* error = nullptr);

/// The loaded library, for code that runs once load_archive_library() has succeeded.
const ArchiveLibrary& archive_lib();

} // namespace orvanth::utils::tar
