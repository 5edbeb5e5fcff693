#include "app/log/log_listener.hpp"

#include <QDebug>

namespace app::log {

ListenerFile::ListenerFile(const QString& file_name)
    : file_(file_name)
{
    file_.open(QIODevice::WriteOnly | QIODevice::Text);
}

void ListenerFile::on_line(const LogLine& line)
{
    if ( !file_.isOpen() )
        return;
    QString text = line.time.toString(Qt::ISODate) + ' ' + severity_word(line.severity) + ' '
        + line.source + ' ' + line.source_detail + ' ' + line.message + '\n';
    file_.write(text.toUtf8());
    file_.flush();
}

void ListenerStderr::on_line(const LogLine& line)
{
    if ( line.severity == Info )
        qInfo() << line.time.toString(Qt::ISODate) << severity_word(line.severity)
                << line.source << line.source_detail << line.message;
    else
        qWarning() << line.time.toString(Qt::ISODate) << severity_word(line.severity)
                   << line.source << line.source_detail << line.message;
}

void ListenerStore::on_line(const LogLine& line)
{
    lines_.push_back(line);
}

} // namespace app::log
