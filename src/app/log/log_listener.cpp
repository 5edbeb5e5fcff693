/*
 * Delivers log lines to three places: a file, Qt's message output and a list in memory. The file
 * listener first shifts the logs of earlier runs up by one number, then writes one escaped line
 * per record. The in-memory list is guarded by a mutex, so it can be filled and read from
 * different threads.
 */
#include "app/log/log_listener.hpp"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace app::log {

namespace {

// Escapes characters that would end the line or hide text in a terminal.
QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for ( QChar c : text )
    {
        char16_t code = c.unicode();
        if ( code == '\n' )
            result += QLatin1String("\\n");
        else if ( code == '\r' )
            result += QLatin1String("\\r");
        else if ( code == '\t' )
            result += c;
        else if ( code < 0x20 || code == 0x7f || code == 0x85 || code == 0x2028 || code == 0x2029 )
            result += QStringLiteral("\\u%1").arg(int(code), 4, 16, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}

} // namespace

QString ListenerFile::previous_run_file(const QString& file_name, int run)
{
    if ( run == 0 )
        return file_name;
    QFileInfo info(file_name);
    // "app.log" with run 2 gives "app.2.log"; a name without a suffix, such as "log", gives
    // "log.2".
    QString name = info.completeBaseName() + '.' + QString::number(run);
    if ( !info.suffix().isEmpty() )
        name += '.' + info.suffix();
    return info.dir().filePath(name);
}

ListenerFile::ListenerFile(const QString& file_name)
    : file_(file_name)
{
    // On a first run the data folder does not exist yet; the log must not miss that run.
    QFileInfo(file_name).dir().mkpath(QStringLiteral("."));

    bool rotated = true;
    // A missing or empty file has size 0 and leaves the older logs where they are.
    if ( QFileInfo(file_name).size() > 0 )
    {
        QFile::remove(previous_run_file(file_name, kept_runs));
        // Goes from the oldest run down so that each target name is free, as QFile::rename does
        // not overwrite.
        for ( int run = kept_runs - 1; run >= 0; --run )
        {
            QString from = previous_run_file(file_name, run);
            if ( QFile::exists(from) && !QFile::rename(from, previous_run_file(file_name, run + 1)) )
                rotated = false;
        }
    }

    // If the old log could not be moved aside, add to it rather than wipe it.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
    mode |= rotated ? QIODevice::Truncate : QIODevice::Append;
    file_.open(mode);
}

QString ListenerFile::format_line(const LogLine& line)
{
    return line.time.toString(Qt::ISODate) + ' ' + severity_word(line.severity) + ' '
        + escaped(line.source) + ' ' + escaped(line.source_detail) + ' ' + escaped(line.message);
}

void ListenerFile::on_line(const LogLine& line)
{
    // If the file could not be opened, lines are dropped here.
    if ( !file_.isOpen() )
        return;
    file_.write((format_line(line) + '\n').toUtf8());
    // Flushed after each line so that the last records survive a crash of the program.
    file_.flush();
}

void ListenerStderr::on_line(const LogLine& line)
{
    // QDebug by default quotes strings and escapes control characters itself, so escaped() is not
    // used here.
    if ( line.severity == Info )
        qInfo() << line.time.toString(Qt::ISODate) << severity_word(line.severity)
                << line.source << line.source_detail << line.message;
    else
        qWarning() << line.time.toString(Qt::ISODate) << severity_word(line.severity)
                   << line.source << line.source_detail << line.message;
}

void ListenerStore::on_line(const LogLine& line)
{
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.push_back(line);
}

std::vector<LogLine> ListenerStore::lines() const
{
    // The copy is made under the lock, so the caller can walk it while lines are still being
    // added.
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

} // namespace app::log
