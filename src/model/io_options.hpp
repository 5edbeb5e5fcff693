#pragma once

#include <QDir>
#include <QString>
#include <QVariantMap>

namespace orvanth::io {

class ImportExport;

/// The open and save options a document keeps: format, folder, file name and format settings.
/// The formats fill it in, but the document owns it, so it sits with the model and the model
/// needs nothing of the formats.
struct Options
{
    /// The format that opened or last saved the file; not owned.
    ImportExport* format = nullptr;
    QDir path;
    QString filename;
    QVariantMap settings;
};

} // namespace orvanth::io
