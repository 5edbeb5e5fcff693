/*
 * Prints item models to Qt's debug output, either as a snapshot or as a running trace. print_model
 * walks the tree depth first: print_model_row writes a line for the index and has
 * detail::print_model_column write the cells, while depth sets the indentation. connect_debug
 * instead hooks a printing DebugSlot to the model's change signals, so an emission gives a line
 * with its arguments.
 */
#include "app/debug/model_debug.hpp"

namespace app::debug {

namespace {

constexpr int indent_width = 4;

QString indent(int depth)
{
    return QString(depth * indent_width, ' ');
}

} // namespace

void detail::print_model_column(const QAbstractItemModel* model, int column, bool show_flags,
                                const std::vector<int>& roles, const QModelIndex& index, int depth)
{
    // An invalid index, which stands for the root, has no model and so gets an invalid parent.
    QModelIndex parent = index.model() ? index.parent() : QModelIndex();
    QModelIndex cell = model->index(index.row(), column, parent);

    // One stream serves all roles, so they share a line, which is written when the stream is
    // destroyed at the end of the function.
    QDebug stream = qDebug().noquote();
    for ( int role : roles )
    {
        stream << indent(depth) << "  *" << model->data(cell, role);
        if ( show_flags )
            stream << model->flags(cell);
    }
}

void print_model_row(const QAbstractItemModel* model, const QModelIndex& index, const std::vector<int>& columns,
                     bool show_flags, const std::vector<int>& roles, int depth)
{
    int column_count = model->columnCount(index);
    // The row and column counts are those of the children below index, not of its siblings.
    qDebug().noquote() << indent(depth) << index << "rows" << model->rowCount(index)
                       << "cols" << column_count << "ptr" << index.internalId();

    if ( columns.empty() )
    {
        for ( int column = 0; column < column_count; ++column )
            detail::print_model_column(model, column, show_flags, roles, index, depth);
    }
    else
    {
        for ( int column : columns )
            detail::print_model_column(model, column, show_flags, roles, index, depth);
    }
}

void print_model(const QAbstractItemModel* model, const std::vector<int>& columns, bool show_flags,
                 const std::vector<int>& roles, const QModelIndex& parent, int depth)
{
    print_model_row(model, parent, columns, show_flags, roles, depth);

    // An index without rows ends the recursion here.
    for ( int row = 0; row < model->rowCount(parent); ++row )
    {
        // The descent goes through column 0, where Qt models by convention hang their child rows.
        QModelIndex child = model->index(row, 0, parent);
        if ( child.isValid() )
            print_model(model, columns, show_flags, roles, child, depth + 1);
        else
            qDebug().noquote() << QString(depth * indent_width + indent_width, ' ') + "invalid";
    }
}

// The model is both sender and context object, so the connections end with it. Each call adds
// another set, so calling this twice for one model prints its changes twice.
void connect_debug(QAbstractItemModel* model, const QString& name)
{
    using Model = QAbstractItemModel;
    using detail::DebugSlot;

    // Parent, first and last.
    auto range = [model, &name](auto signal, const char* signal_name) {
        // The slot is copied into the connected lambda because name is held by reference, which is
        // good only during connect_debug, while the signals come later.
        DebugSlot slot(name, signal_name);
        QObject::connect(model, signal, model, [slot](const QModelIndex& parent, int first, int last) {
            slot(parent, first, last);
        });
    };
    // Source parent, first, last, destination parent and position.
    auto move = [model, &name](auto signal, const char* signal_name) {
        DebugSlot slot(name, signal_name);
        QObject::connect(model, signal, model,
            [slot](const QModelIndex& parent, int first, int last, const QModelIndex& destination, int position) {
                slot(parent, first, last, destination, position);
            });
    };
    auto layout = [model, &name](auto signal, const char* signal_name) {
        DebugSlot slot(name, signal_name);
        QObject::connect(model, signal, model,
            [slot](const QList<QPersistentModelIndex>& parents, Model::LayoutChangeHint hint) {
                slot(parents, hint);
            });
    };
    // The reset signals carry no arguments of use, so the line holds just the name, if set, and
    // the signal.
    auto reset = [model, &name](auto signal, const char* signal_name) {
        DebugSlot slot(name, signal_name);
        QObject::connect(model, signal, model, [slot] { slot(); });
    };

    // Both halves of a change are traced, so a model that announces a change without completing it
    // shows up as an unpaired AboutToBe line.
    range(&Model::columnsAboutToBeInserted, "columnsAboutToBeInserted");
    move(&Model::columnsAboutToBeMoved, "columnsAboutToBeMoved");
    range(&Model::columnsAboutToBeRemoved, "columnsAboutToBeRemoved");
    range(&Model::columnsInserted, "columnsInserted");
    move(&Model::columnsMoved, "columnsMoved");
    range(&Model::columnsRemoved, "columnsRemoved");

    // The argument lists of this signal and headerDataChanged fit none of the helpers above, so
    // both are connected directly.
    DebugSlot data_changed(name, "dataChanged");
    QObject::connect(model, &Model::dataChanged, model,
        [data_changed](const QModelIndex& top_left, const QModelIndex& bottom_right, const QList<int>& roles) {
            data_changed(top_left, bottom_right, roles);
        });

    DebugSlot header_changed(name, "headerDataChanged");
    QObject::connect(model, &Model::headerDataChanged, model,
        [header_changed](Qt::Orientation orientation, int first, int last) {
            header_changed(orientation, first, last);
        });

    layout(&Model::layoutAboutToBeChanged, "layoutAboutToBeChanged");
    layout(&Model::layoutChanged, "layoutChanged");
    reset(&Model::modelAboutToBeReset, "modelAboutToBeReset");
    reset(&Model::modelReset, "modelReset");
    range(&Model::rowsAboutToBeInserted, "rowsAboutToBeInserted");
    move(&Model::rowsAboutToBeMoved, "rowsAboutToBeMoved");
    range(&Model::rowsAboutToBeRemoved, "rowsAboutToBeRemoved");
    range(&Model::rowsInserted, "rowsInserted");
    move(&Model::rowsMoved, "rowsMoved");
    range(&Model::rowsRemoved, "rowsRemoved");
}

} // namespace app::debug
