#pragma once

#include <vector>

#include <QAbstractTableModel>

#include "app/log/log_line.hpp"

namespace app::log {

/// Log records as a table of time, source, detail and message, following new records.
class LogModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        Time = 0,
        Source,
        Details,
        Message,
        ColumnCount
    };

    LogModel();

    /// Replaces every row with the given records.
    void populate(const std::vector<LogLine>& lines);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

public Q_SLOTS:
    void on_line(const app::log::LogLine& line);

private:
    std::vector<LogLine> lines_;
};

} // namespace app::log
