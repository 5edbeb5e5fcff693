/*
 * Keeps a flat list of snippets in memory and presents it as an editable list model. reload()
 * fills the list from the script folder, append() and removeRows() change it in place, and each
 * change is wrapped in the model's begin and end calls so that views stay in step. Access by index
 * goes through contains() first.
 */
#include "gui/item_models/python_snippet_model.hpp"

#include <algorithm>

#include <QDir>
#include <QIcon>

namespace orvanth::gui::item_models {

// Checks the row against the current size, so an index kept from before a reload or removal is
// refused instead of reading past the end. With three snippets, rows 0 to 2 pass.
bool PythonSnippetModel::contains(const QModelIndex& index) const
{
    return index.isValid() && index.row() >= 0 && index.row() < int(snippets.size());
}

int PythonSnippetModel::rowCount(const QModelIndex&) const
{
    return int(snippets.size());
}

QVariant PythonSnippetModel::data(const QModelIndex& index, int role) const
{
    if ( !contains(index) )
        return {};
    const plugin::Snippet& snippet = snippets[index.row()];
    switch ( role )
    {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return snippet.name();
        case Qt::DecorationRole:
            return QIcon::fromTheme(QStringLiteral("text-x-python"));
        case Qt::ToolTipRole:
            return snippet.filename();
        default:
            return {};
    }
}

bool PythonSnippetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if ( role != Qt::EditRole || !contains(index) )
        return false;
    snippets[index.row()].set_name(value.toString());
    // Sent without roles, which means all of them: the tooltip is refreshed along with the name.
    Q_EMIT dataChanged(index, index);
    return true;
}

bool PythonSnippetModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if ( parent.isValid() || row < 0 || count < 1 || row + count > int(snippets.size()) )
        return false;
    // The model call takes an inclusive last row, erase an exclusive end: row 1 with count 2
    // announces 1 to 2 and erases up to 3.
    beginRemoveRows({}, row, row + count - 1);
    snippets.erase(snippets.begin() + row, snippets.begin() + row + count);
    endRemoveRows();
    return true;
}

Qt::ItemFlags PythonSnippetModel::flags(const QModelIndex& index) const
{
    // The root of a list is no item: views take flags there as "drop here" only.
    if ( !index.isValid() )
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void PythonSnippetModel::reload()
{
    beginResetModel();
    snippets.clear();
    QDir folder(plugin::Snippet::snippet_path());
    const auto files = folder.entryInfoList({QStringLiteral("*.py")}, QDir::Files | QDir::Readable | QDir::Writable,
                                            QDir::Name);
    for ( const QFileInfo& file : files )
    {
        plugin::Snippet snippet;
        // Only the last suffix is cut, so "a.b.py" is listed as "a.b".
        snippet.set_name(file.completeBaseName());
        snippets.push_back(snippet);
    }
    endResetModel();
}

QModelIndex PythonSnippetModel::append()
{
    const int row = int(snippets.size());
    beginInsertRows({}, row, row);
    QString name = tr("New Snippet %1").arg(QString()).trimmed();
    auto taken = [this](const QString& candidate) {
        return std::any_of(snippets.begin(), snippets.end(),
                           [&candidate](const plugin::Snippet& s) { return s.name() == candidate; });
    };
    // The bare name is tried first, then numbers from 1: with "New Snippet" and "New Snippet 1"
    // taken, the result is "New Snippet 2".
    for ( int counter = 1; taken(name); counter++ )
        name = tr("New Snippet %1").arg(counter);
    snippets.emplace_back(name);
    endInsertRows();
    return index(row, 0);
}

plugin::Snippet PythonSnippetModel::snippet(const QModelIndex& index) const
{
    if ( !contains(index) )
        return {};
    return snippets[index.row()];
}

} // namespace orvanth::gui::item_models
