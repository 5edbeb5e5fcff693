/*
 * Turns messages into log records. Log::log stamps the current time and passes the record to
 * Logger::instance(); a LogStream gathers its pieces in text_ and sends them the same way from its
 * destructor, so a whole chain of << makes one record.
 */
#include "app/log/log.hpp"

#include "app/log/logger.hpp"

namespace app::log {

QString severity_word(Severity severity)
{
    switch ( severity )
    {
        case Info: return QStringLiteral("Info");
        case Warning: return QStringLiteral("Warning");
        case Error: return QStringLiteral("Error");
    }
    return QStringLiteral("?");
}

Log::Log(QString source, QString source_detail)
    : source(std::move(source)), source_detail(std::move(source_detail))
{}

void Log::log(const QString& message, Severity severity) const
{
    Logger::instance().log({severity, source, source_detail, message, QDateTime::currentDateTime()});
}

LogStream Log::stream(Severity severity) const
{
    return LogStream(source, source_detail, severity);
}

LogStream::LogStream(QString source, QString source_detail, Severity severity)
    : source_(std::move(source)), source_detail_(std::move(source_detail)), severity_(severity)
{
    stream_.setString(&text_, QIODevice::WriteOnly);
}

LogStream::LogStream(LogStream&& other) noexcept
    : source_(std::move(other.source_)), source_detail_(std::move(other.source_detail_)),
      severity_(other.severity_), text_(std::move(other.text_))
{
    // The source object must end up empty, or its destructor would log the text as well.
    other.text_.clear();
    // A QTextStream cannot be moved, so this object's own stream is bound to its text_.
    stream_.setString(&text_, QIODevice::WriteOnly | QIODevice::Append);
}

LogStream::~LogStream()
{
    // An exception leaving the destructor would end the program.
    try
    {
        stream_.flush();
        if ( !text_.isEmpty() )
            Log(source_, source_detail_).log(text_, severity_);
    }
    catch ( ... )
    {
    }
}

} // namespace app::log
