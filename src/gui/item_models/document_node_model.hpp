#pragma once

#include <memory>

#include "gui/item_models/document_model_base.hpp"

namespace orvanth::gui::item_models {

/// The layer tree: the document's asset store and every node below it, in five columns
/// (group colour, name, visibility, lock, number of users). Children are shown last
/// first, so the node drawn on top is the top row.
class DocumentNodeModel : public DocumentModelBase
{
public:
    enum Column
    {
        ColumnColor = 0,
        ColumnName = 1,
        ColumnVisible = 2,
        ColumnLocked = 3,
        ColumnUsers = 4,
        ColumnCount = 5,
    };

    explicit DocumentNodeModel(QObject* parent = nullptr);
    ~DocumentNodeModel() override;

    void set_document(model::Document* document);
    void clear_document();

    model::DocumentNode* node(const QModelIndex& index) const override;
    model::VisualNode* visual_node(const QModelIndex& index) const override;
    QModelIndex node_index(model::DocumentNode* node) const override;
    model::Document* document() const override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;
    bool moveRows(const QModelIndex& source_parent, int source_row, int count,
                  const QModelIndex& destination_parent, int destination_child) override;

    void connect_node(model::DocumentNode* node);
    void disconnect_node(model::DocumentNode* node);

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::item_models
