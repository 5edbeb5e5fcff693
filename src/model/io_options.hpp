#pragma once

#include <QDir>
#include <QPointer>
#include <QString>
#include <QVariantMap>

namespace orvanth::io {

class ImportExport;

/// The open and save options a document keeps: format, folder, file name and format settings.
/// The formats fill it in, but the document owns it, so it sits with the model and the model
/// needs nothing of the formats.
struct Options
{
    /// The format that opened or last saved the file; not owned. Guarded: formats that
    /// plugins add go away when the plugin is disabled, while documents stay open.
    QPointer<ImportExport> format;
    QDir path;
    QString filename;
    QVariantMap settings;
};

} // namespace orvanth::io
