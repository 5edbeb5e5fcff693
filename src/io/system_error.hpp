#pragma once

#include <cstring>

#include <QString>

namespace orvanth::io {

/// The system's own words for an errno value, in the user's locale.
inline QString system_error_text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace orvanth::io
