#pragma once

#include <QCoreApplication>
#include <QString>

namespace orvanth::io::lottie::detail::messages {

/// Importer texts share the translation context of the Lottie format class.
inline QString tr(const char* text)
{
    return QCoreApplication::translate("orvanth::io::lottie::LottieFormat", text);
}

} // namespace orvanth::io::lottie::detail::messages
