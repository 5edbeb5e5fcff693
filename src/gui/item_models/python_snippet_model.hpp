#pragma once

#include <vector>

#include <QAbstractListModel>

#include "plugin/snippet.hpp"

namespace orvanth::gui::item_models {

/// The user's snippets, renamed in place through the edit role.
class PythonSnippetModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    /// Lists the snippet files again.
    void reload();
    /// A new snippet with a name no other has; no file is made yet.
    QModelIndex append();
    plugin::Snippet snippet(const QModelIndex& index) const;

private:
    bool contains(const QModelIndex& index) const;

    std::vector<plugin::Snippet> snippets;
};

} // namespace orvanth::gui::item_models
