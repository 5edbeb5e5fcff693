#pragma once

#include <QString>

#include <exception>

namespace orvanth::io::svg {

/// Thrown when SVG-family XML cannot be read at all.
class SvgParseError : public std::exception
{
public:
    SvgParseError(QString message, int line = -1, int column = -1)
        : message(std::move(message)), line(line), column(column)
    {}

    /// "file:line:column: XML Parse Error: message" (not translated).
    QString formatted(const QString& filename) const;

    QString message;
    int line = -1;
    int column = -1;
};

} // namespace orvanth::io::svg
