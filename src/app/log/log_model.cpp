/*
 * Serves log records to Qt views as table rows, with time, source, detail and message as cells and
 * severity in the row header. Records enter lines_ through populate(), which replaces them all, or
 * on_line(), which appends one. Both wrap the change in the model's begin and end calls, so
 * attached views stay in step with rowCount() and data().
 */
#include "app/log/log_model.hpp"

#include <QIcon>

#include "app/log/logger.hpp"

namespace app::log {

LogModel::LogModel()
{
    // A record logged on another thread is queued to the model's own thread, since the connection
    // type is the automatic one.
    connect(&Logger::instance(), &Logger::logged, this, &LogModel::on_line);
}

void LogModel::populate(const std::vector<LogLine>& lines)
{
    beginResetModel();
    lines_ = lines;
    endResetModel();
}

void LogModel::on_line(const LogLine& line)
{
    // The new row's index is the size before the append: with 3 records it is row 3. Views must
    // hear of it before lines_ grows.
    int row = int(lines_.size());
    beginInsertRows({}, row, row);
    lines_.push_back(line);
    endInsertRows();
}

int LogModel::rowCount(const QModelIndex&) const
{
    return int(lines_.size());
}

int LogModel::columnCount(const QModelIndex&) const
{
    // ColumnCount stands last in the enum, so it equals 4; a new column has to go before it.
    return ColumnCount;
}

QVariant LogModel::data(const QModelIndex& index, int role) const
{
    if ( !index.isValid() || index.row() >= int(lines_.size()) )
        return {};

    const LogLine& line = lines_[index.row()];
    bool display = role == Qt::DisplayRole;
    bool tooltip = role == Qt::ToolTipRole;
    switch ( index.column() )
    {
        case Time:
            if ( display )
                return line.time.toString(Qt::ISODate);
            if ( tooltip )
                return line.time.toString(Qt::TextDate);
            break;
        case Source:
            if ( display )
                return line.source;
            break;
        case Details:
            if ( display || tooltip )
                return line.source_detail;
            break;
        case Message:
            if ( display )
                return line.message;
            break;
    }
    // An empty variant for other roles leaves the view to its defaults.
    return {};
}

QVariant LogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if ( orientation == Qt::Horizontal )
    {
        if ( role != Qt::DisplayRole )
            return {};
        switch ( section )
        {
            case Time: return tr("Time");
            case Source: return tr("Source");
            case Details: return tr("Details");
            case Message: return tr("Message");
        }
        return {};
    }

    // Views pass a bare section number here, not an index, so both ends of the range are checked
    // before lines_ is read.
    if ( section < 0 || section >= int(lines_.size()) )
        return {};

    Severity severity = lines_[section].severity;
    if ( role == Qt::DecorationRole )
    {
        switch ( severity )
        {
            case Info: return QIcon::fromTheme(QStringLiteral("emblem-information"));
            case Warning: return QIcon::fromTheme(QStringLiteral("emblem-warning"));
            case Error: return QIcon::fromTheme(QStringLiteral("emblem-error"));
        }
        return {};
    }
    if ( role == Qt::ToolTipRole )
        return severity_word(severity);
    return {};
}

} // namespace app::log
