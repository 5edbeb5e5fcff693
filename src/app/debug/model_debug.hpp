#pragma once

#include <vector>

#include <QAbstractItemModel>
#include <QDebug>

namespace app::debug {

namespace detail {

/// Prints one traced signal of a model with its arguments.
class DebugSlot
{
public:
    DebugSlot(QString name, QString signal_name)
        : name(std::move(name)), signal_name(std::move(signal_name))
    {}

    template<class... Args>
    void operator()(const Args&... args) const
    {
        QDebug stream = qDebug();
        if ( !name.isEmpty() )
            stream << name;
        stream << signal_name;
        print_all(stream, args...);
    }

    template<class... Args>
    static void print_all(QDebug& stream, const Args&... args)
    {
        ((stream << args), ...);
    }

    QString name;
    QString signal_name;
};

/// The line of one column of `index`'s row.
void print_model_column(const QAbstractItemModel* model, int column, bool show_flags,
                        const std::vector<int>& roles, const QModelIndex& index, int depth);

} // namespace detail

/// Prints `parent` and everything below it to Qt's debug output, depth first.
/// For a whole model pass an invalid index and depth 0.
void print_model(const QAbstractItemModel* model, const std::vector<int>& columns, bool show_flags,
                 const std::vector<int>& roles, const QModelIndex& parent = {}, int depth = 0);

/// Prints one index and its column lines; `columns` empty means every column.
void print_model_row(const QAbstractItemModel* model, const QModelIndex& index, const std::vector<int>& columns,
                     bool show_flags, const std::vector<int>& roles, int depth);

/// Prints a debug line for every structural and data change the model signals.
void connect_debug(QAbstractItemModel* model, const QString& name);

} // namespace app::debug
