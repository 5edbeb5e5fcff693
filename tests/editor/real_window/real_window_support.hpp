#pragma once

// What the real-window tests share: the X tools they need and reading back a saved file.

#include <memory>

#include <QFile>
#include <QStandardPaths>
#include <QString>

#include "io/io_registry.hpp"
#include "model/document.hpp"

namespace orvanth::test {

/// True when xvfb-run, xdotool or ffmpeg is missing, so the test must skip.
inline bool x_tools_missing()
{
    for ( const char* tool : {"xvfb-run", "xdotool", "ffmpeg"} )
        if ( QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() )
            return true;
    return false;
}

/// The document in @p path read with the format @p slug; null when it could not be read.
inline std::unique_ptr<model::Document> read_document(const QString& path, const char* slug)
{
    auto document = std::make_unique<model::Document>(path);
    QFile file(path);
    auto format = io::IoRegistry::instance().from_slug(QString::fromLatin1(slug));
    if ( !format || !format->open(file, path, document.get(), {}) )
        return {};
    return document;
}

} // namespace orvanth::test
