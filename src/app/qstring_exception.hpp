#pragma once

#include <stdexcept>

#include <QString>

namespace app {

/// A standard exception carrying a QString message (kept as UTF-8).
template<class Base = std::runtime_error>
class QStringException : public Base
{
public:
    explicit QStringException(const QString& message)
        : Base(message.toStdString())
    {}

    QString message() const { return QString::fromUtf8(this->what()); }
};

} // namespace app
