/*
 * Calls listeners under the lock but emits the signal after releasing it, so directly connected
 * receivers do not hold up other logging threads.
 */
#include "app/log/logger.hpp"

namespace app::log {

Logger::Logger()
{
    // Queued connections need these types registered before they can copy a record.
    qRegisterMetaType<app::log::LogLine>("app::log::LogLine");
    qRegisterMetaType<app::log::Severity>("app::log::Severity");
}

Logger::~Logger()
{
    while ( !listeners_.empty() )
        listeners_.pop_back();
}

Logger& Logger::instance()
{
    static Logger instance;
    return instance;
}

void Logger::log(const LogLine& line)
{
    {
        QMutexLocker lock(&mutex_);
        for ( const auto& listener : listeners_ )
            listener->on_line(line);
    }
    Q_EMIT logged(line);
}

} // namespace app::log
