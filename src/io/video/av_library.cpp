/*
 * Opens the FFmpeg libraries at run time and fills a table of function pointers from them. Both
 * public functions read the same result, made at the first call: one hands a failure back, the
 * other does not return from it.
 */
#include "io/video/av_library.hpp"

#include <QCoreApplication>
#include <QtGlobal>

#include "utils/shared_objects.hpp"

namespace orvanth::av {

namespace {

using LoadedAv = utils::LoadedLibrary<Library>;

LoadedAv load()
{
    LoadedAv loaded;
    // The libraries of the FFmpeg release the code was built against: another major
    // version may lay out its structures differently.
    utils::SharedObjects objects{
        "libavutil.so." QT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
        "libswscale.so." QT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
        "libavcodec.so." QT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
        "libavformat.so." QT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    };
    if ( objects.unopened() )
    {
        loaded.error = QCoreApplication::translate("av", "Could not load the FFmpeg library %1: %2")
                           .arg(QString::fromUtf8(objects.unopened()), objects.reason());
        // Nothing is looked up unless every library opened.
        return loaded;
    }

// For av_malloc this assigns loaded.library.av_malloc from objects.find("av_malloc"), cast to the
// type FFmpeg's header declares.
#define ORVANTH_AV_RESOLVE(name) loaded.library.name = reinterpret_cast<decltype(&::name)>(objects.find(#name));
    ORVANTH_AV_FUNCTIONS(ORVANTH_AV_RESOLVE)
#undef ORVANTH_AV_RESOLVE
    if ( objects.missing() )
        loaded.error = QCoreApplication::translate("av", "The FFmpeg libraries have no function %1")
                           .arg(QString::fromUtf8(objects.missing()));
    return loaded;
}

const LoadedAv& ffmpeg()
{
    // Initialised once even when threads race to it; a failed load is kept as well, so it is not
    // tried again.
    static const LoadedAv once = load();
    return once;
}

} // namespace

const Library* load_library(QString* error)
{
    return ffmpeg().get(error);
}

const Library& lib()
{
    return ffmpeg().get_or_end();
}

} // namespace orvanth::av
