#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QRecursiveMutex>

#include "app/log/log_line.hpp"
#include "app/log/log_listener.hpp"

namespace app::log {

/// Process-wide hub that hands every record to its listeners, then announces it.
///
/// Any thread may log: listeners are called one record at a time, and the
/// signal reaches receivers on other threads through their event queue.
class Logger : public QObject
{
    Q_OBJECT

public:
    static Logger& instance();

    template<class ListenerT, class... Args>
    ListenerT* add_listener(Args&&... args)
    {
        auto listener = std::make_unique<ListenerT>(std::forward<Args>(args)...);
        ListenerT* raw = listener.get();
        QMutexLocker lock(&mutex_);
        listeners_.push_back(std::move(listener));
        return raw;
    }

    void log(const LogLine& line);

Q_SIGNALS:
    void logged(const app::log::LogLine& line);

private:
    Logger();
    ~Logger();

    // Recursive: a listener may itself log.
    QRecursiveMutex mutex_;
    std::vector<std::unique_ptr<LogListener>> listeners_;
};

} // namespace app::log
