#include "utils/tar/archive_library.hpp"

#include <dlfcn.h>

#include <QCoreApplication>

namespace orvanth::utils::tar {

namespace {

// libarchive has kept this name, and the layout of what it exposes, since its 3.0 release.
constexpr const char* installed_soname = "libarchive.so.13";

} // namespace

LoadedArchiveLibrary load_archive_library_from(const char* soname)
{
    LoadedArchiveLibrary loaded;
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if ( !handle )
    {
        loaded.error = QCoreApplication::translate("tar", "Could not load the archive library %1: %2")
                           .arg(QString::fromUtf8(soname), QString::fromUtf8(dlerror()));
        return loaded;
    }

    auto find = [handle, &loaded, soname](const char* name) -> void* {
        void* symbol = dlsym(handle, name);
        if ( !symbol && loaded.error.isEmpty() )
            loaded.error = QCoreApplication::translate("tar", "The archive library %1 has no function %2")
                               .arg(QString::fromUtf8(soname), QString::fromUtf8(name));
        return symbol;
    };
#define ORVANTH_ARCHIVE_RESOLVE(name) loaded.library.name = reinterpret_cast<decltype(&::name)>(find(#name));
    ORVANTH_ARCHIVE_FUNCTIONS(ORVANTH_ARCHIVE_RESOLVE)
#undef ORVANTH_ARCHIVE_RESOLVE
    return loaded;
}

const ArchiveLibrary* load_archive_library(QString* error)
{
    static const LoadedArchiveLibrary loaded = load_archive_library_from(installed_soname);
    if ( !loaded.error.isEmpty() )
    {
        if ( error )
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

const ArchiveLibrary& archive_lib()
{
    QString error;
    const ArchiveLibrary* library = load_archive_library(&error);
    if ( !library )
        qFatal("%s", qUtf8Printable(error));
    return *library;
}

} // namespace orvanth::utils::tar
