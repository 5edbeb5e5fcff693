#pragma once

#include <QAbstractItemModel>
#include <QPointer>

namespace orvanth::model {
class Document;
class DocumentNode;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

/// The document tree for the layer and asset views. It keeps the document the window
/// gives it; the rows come with the layer view, so for now it has none.
class DocumentNodeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    using QAbstractItemModel::QAbstractItemModel;

    void set_document(model::Document* document);
    void clear_document() { set_document(nullptr); }
    model::Document* document() const { return doc; }
    model::DocumentNode* node(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QPointer<model::Document> doc;
};

} // namespace orvanth::gui::item_models
