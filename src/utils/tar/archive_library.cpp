/*
 * Fills a table of libarchive function pointers at run time. The first caller triggers the lookup,
 * and its result, success or failure, is kept for the whole run, so a failed load is not tried
 * again. Code has to go through load_archive_library() first, since archive_lib() ends the program
 * when the table could not be filled.
 */
#include "utils/tar/archive_library.hpp"

#include <QCoreApplication>

namespace orvanth::utils::tar {

namespace {

// libarchive has kept this name, and the layout of what it exposes, since its 3.0 release.
constexpr const char* installed_soname = "libarchive.so.13";

const LoadedArchiveLibrary& installed()
{
    static const LoadedArchiveLibrary loaded = load_archive_library_from(installed_soname);
    return loaded;
}

} // namespace

LoadedArchiveLibrary load_archive_library_from(const char* soname)
{
    LoadedArchiveLibrary loaded;
    SharedObjects objects{soname};
    if ( objects.unopened() )
    {
        loaded.error = QCoreApplication::translate("tar", "Could not load the archive library %1: %2")
                           .arg(QString::fromUtf8(soname), objects.reason());
        return loaded;
    }

// One assignment per listed function; decltype takes the pointer type from libarchive's own
// declaration, so the cast cannot drift from the header.
#define ORVANTH_ARCHIVE_RESOLVE(name) loaded.library.name = reinterpret_cast<decltype(&::name)>(objects.find(#name));
    ORVANTH_ARCHIVE_FUNCTIONS(ORVANTH_ARCHIVE_RESOLVE)
#undef ORVANTH_ARCHIVE_RESOLVE
    if ( objects.missing() )
        loaded.error = QCoreApplication::translate("tar", "The archive library %1 has no function %2")
                           .arg(QString::fromUtf8(soname), QString::fromUtf8(objects.missing()));
    return loaded;
}

const ArchiveLibrary* load_archive_library(QString* error)
{
    return installed().get(error);
}

const ArchiveLibrary& archive_lib()
{
    return installed().get_or_end();
}

} // namespace orvanth::utils::tar
