#pragma once

#include <vector>

#include <QSortFilterProxyModel>

namespace orvanth::model {
class DocumentNode;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

class DocumentNodeModel;

/**
 * The document tree keeping only nodes of chosen classes: groups (and so layers),
 * compositions and the asset lists above them always show; other classes show
 * when they are allowed, and only allowed classes can be selected.
 */
class NodeTypeProxyModel : public QSortFilterProxyModel
{
public:
    explicit NodeTypeProxyModel(DocumentNodeModel* model);

    void allow_type(const QMetaObject* meta);
    /// Rows of @p nodes and of everything below them stay visible but cannot be chosen.
    void set_excluded(std::vector<model::DocumentNode*> nodes);
    bool excluded(const model::DocumentNode* node) const;

    /// The document node of a row of this model; null for none.
    model::DocumentNode* node(const QModelIndex& index) const;
    /// The row of @p node in this model, searched through the rows shown; invalid when hidden.
    QModelIndex node_index(model::DocumentNode* node) const;

    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    static bool matches(const model::DocumentNode* node, const std::vector<const QMetaObject*>& types);
    QModelIndex find(model::DocumentNode* node, const QModelIndex& parent) const;

    DocumentNodeModel* source;
    std::vector<const QMetaObject*> shown;
    std::vector<const QMetaObject*> allowed;
    std::vector<model::DocumentNode*> excluded_nodes;
};

} // namespace orvanth::gui::item_models
