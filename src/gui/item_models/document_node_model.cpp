#include "gui/item_models/document_node_model.hpp"

#include "model/document.hpp"

namespace orvanth::gui::item_models {

void DocumentNodeModel::set_document(model::Document* document)
{
    beginResetModel();
    doc = document;
    endResetModel();
}

model::DocumentNode* DocumentNodeModel::node(const QModelIndex&) const
{
    return nullptr;
}

QModelIndex DocumentNodeModel::index(int, int, const QModelIndex&) const
{
    return {};
}

QModelIndex DocumentNodeModel::parent(const QModelIndex&) const
{
    return {};
}

int DocumentNodeModel::rowCount(const QModelIndex&) const
{
    return 0;
}

int DocumentNodeModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant DocumentNodeModel::data(const QModelIndex&, int) const
{
    return {};
}

} // namespace orvanth::gui::item_models
