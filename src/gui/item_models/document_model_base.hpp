#pragma once

#include <QAbstractItemModel>

namespace orvanth::model {
class Document;
class DocumentNode;
class VisualNode;
class ShapeElement;
template<class T>
class ObjectListProperty;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

/// Base of the models whose rows stand for document nodes: going from an index to a
/// node and back, and moving nodes by drag and drop as one undo step.
class DocumentModelBase : public QAbstractItemModel
{
public:
    using QAbstractItemModel::QAbstractItemModel;

    /// Where a drop lands once every check has passed; all null when refused.
    struct DropTarget
    {
        model::VisualNode* node = nullptr;
        int row = 0;
        model::ObjectListProperty<model::ShapeElement>* shapes = nullptr;
    };

    virtual model::DocumentNode* node(const QModelIndex& index) const = 0;
    virtual model::VisualNode* visual_node(const QModelIndex& index) const = 0;
    virtual QModelIndex node_index(model::DocumentNode* node) const = 0;
    virtual model::Document* document() const = 0;
    /**
     * Whether @p index is the row whose internal id is @p ancestor_id or lies below it.
     * Walks parent(); a model that finds a parent without its row number does better.
     */
    virtual bool lies_within(const QModelIndex& index, quintptr ancestor_id) const;
    virtual std::pair<model::VisualNode*, int> drop_position(const QModelIndex& parent, int row, int column) const;

    DropTarget cleaned_drop_position(const QMimeData* data, Qt::DropAction action, const QModelIndex& parent,
                                     int row, int column) const;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
};

} // namespace orvanth::gui::item_models
