#pragma once

#include <QCoreApplication>
#include <QString>

namespace orvanth::io::rive::detail {

/// Texts of the reader and the builder of documents.
inline QString load_tr(const char* text)
{
    return QCoreApplication::translate("RiveLoader", text);
}

/// Texts of the exporter.
inline QString export_tr(const char* text)
{
    return QCoreApplication::translate("RiveExporter", text);
}

} // namespace orvanth::io::rive::detail
