#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace app {

class Environment
{
public:
    /// A handle on one process environment variable, read on first use.
    class Variable
    {
    public:
        explicit Variable(QByteArray name);

        bool empty() const;
        /// Appends `value`, after `separator` when the variable already has a value.
        void push_back(const QString& value, const QString& separator);
        /// Appends the values joined by `separator`; an empty list changes nothing.
        void push_back(const QStringList& values, const QString& separator);
        void set(const QString& value) const;

    private:
        void load() const;

        QByteArray name_;
        mutable QString value_;
        mutable bool loaded_ = false;
    };
};

} // namespace app
