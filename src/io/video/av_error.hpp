#pragma once

#include <QString>

#include <stdexcept>

#include "app/qstring_exception.hpp"

namespace orvanth::av {

/// Any failure of the FFmpeg wrappers, with a translated text.
class Error : public app::QStringException<std::runtime_error>
{
public:
    using app::QStringException<std::runtime_error>::QStringException;
};

/// FFmpeg's text for an error code.
QString err2str(int errnum);

} // namespace orvanth::av
