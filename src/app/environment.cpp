/*
 * Gives access to a process environment variable through a cached copy: load reads it once, and
 * push_back and set update the copy before writing it to the environment.
 */
#include "app/environment.hpp"

namespace app {

Environment::Variable::Variable(QByteArray name)
    : name_(std::move(name))
{}

void Environment::Variable::load() const
{
    if ( loaded_ )
        return;
    value_ = qEnvironmentVariable(name_.constData(), QString());
    loaded_ = true;
}

bool Environment::Variable::empty() const
{
    load();
    return value_.isEmpty();
}

void Environment::Variable::push_back(const QString& value, const QString& separator)
{
    load();
    if ( !value_.isEmpty() )
        value_ += separator;
    value_ += value;
    qputenv(name_.constData(), value_.toUtf8());
}

void Environment::Variable::push_back(const QStringList& values, const QString& separator)
{
    if ( values.isEmpty() )
        return;
    push_back(values.join(separator), separator);
}

void Environment::Variable::set(const QString& value) const
{
    value_ = value;
    // Marks the copy as current, so a later load does not read the variable again.
    loaded_ = true;
    qputenv(name_.constData(), value_.toUtf8());
}

} // namespace app
