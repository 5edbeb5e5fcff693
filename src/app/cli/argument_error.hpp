#pragma once

#include <stdexcept>

#include <QString>

namespace app::cli {

/// A command-line word that cannot be taken as the value it should be.
class ArgumentError : public std::invalid_argument
{
public:
    explicit ArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString())
    {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace app::cli
