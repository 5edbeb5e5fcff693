#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace app::log {

enum Severity
{
    Info = 0,
    Warning = 1,
    Error = 2,
};

/// Word written for a severity in log records; "?" for values out of range.
QString severity_word(Severity severity);

/// One record of the log.
struct LogLine
{
    Severity severity = Info;
    QString source;
    QString source_detail;
    QString message;
    QDateTime time;
};

} // namespace app::log

Q_DECLARE_METATYPE(app::log::Severity)
Q_DECLARE_METATYPE(app::log::LogLine)
