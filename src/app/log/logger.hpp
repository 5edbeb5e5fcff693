#pragma once

#include <memory>
#include <vector>

#include <QObject>

#include "app/log/log_line.hpp"
#include "app/log/log_listener.hpp"

namespace app::log {

/// Process-wide hub that hands every record to its listeners, then announces it.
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
        listeners_.push_back(std::move(listener));
        return raw;
    }

    void log(const LogLine& line);

Q_SIGNALS:
    void logged(const app::log::LogLine& line);

private:
    Logger();
    ~Logger();

    std::vector<std::unique_ptr<LogListener>> listeners_;
};

} // namespace app::log
