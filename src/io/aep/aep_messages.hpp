#pragma once

#include <QCoreApplication>
#include <QString>

namespace orvanth::io::aep {

/// The import's own texts share the format's translation context.
inline QString aep_tr(const char* text)
{
    return QCoreApplication::translate("orvanth::io::aep::AepFormat", text);
}

} // namespace orvanth::io::aep
