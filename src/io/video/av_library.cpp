#include "io/video/av_library.hpp"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QtGlobal>

#include <array>

namespace orvanth::av {

namespace {

// The libraries of the FFmpeg release the code was built against: another major
// version may lay out its structures differently.
constexpr std::array<const char*, 4> sonames = {
    "libavutil.so." QT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." QT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." QT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." QT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

struct Loaded
{
    Library library;
    QString error;
};

Loaded load()
{
    Loaded loaded;
    std::array<void*, sonames.size()> handles{};
    for ( std::size_t i = 0; i < sonames.size(); i++ )
    {
        // The handles stay open for the life of the process, as linked libraries would.
        handles[i] = dlopen(sonames[i], RTLD_NOW | RTLD_LOCAL);
        if ( !handles[i] )
        {
            loaded.error = QCoreApplication::translate("av", "Could not load the FFmpeg library %1: %2")
                               .arg(QString::fromUtf8(sonames[i]), QString::fromUtf8(dlerror()));
            return loaded;
        }
    }

    auto find = [&handles, &loaded](const char* name) -> void* {
        for ( void* handle : handles )
            if ( void* symbol = dlsym(handle, name) )
                return symbol;
        if ( loaded.error.isEmpty() )
            loaded.error = QCoreApplication::translate("av", "The FFmpeg libraries have no function %1")
                               .arg(QString::fromUtf8(name));
        return nullptr;
    };
#define ORVANTH_AV_RESOLVE(name) loaded.library.name = reinterpret_cast<decltype(&::name)>(find(#name));
    ORVANTH_AV_FUNCTIONS(ORVANTH_AV_RESOLVE)
#undef ORVANTH_AV_RESOLVE
    return loaded;
}

} // namespace

const Library* load_library(QString* error)
{
    static const Loaded loaded = load();
    if ( !loaded.error.isEmpty() )
    {
        if ( error )
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

const Library& lib()
{
    QString error;
    const Library* library = load_library(&error);
    if ( !library )
        qFatal("%s", qUtf8Printable(error));
    return *library;
}

} // namespace orvanth::av
