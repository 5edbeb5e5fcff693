#pragma once

#include <stdexcept>

#include <QString>

namespace orvanth::io::aep {

/// Shape shared by the import's exceptions: the translated text, also given as what().
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(QString text)
        : std::runtime_error(text.toStdString()), message(std::move(text))
    {}

    QString message;
};

/// A project that cannot be read at all: the import ends.
class AepError : public ImportError
{
public:
    using ImportError::ImportError;
};

/// The chunk container is broken or ends early: the import ends.
class RiffError : public ImportError
{
public:
    using ImportError::ImportError;
};

} // namespace orvanth::io::aep
