#pragma once

#include "gui/item_models/property_model_base.hpp"

namespace orvanth::gui::item_models {

/// The whole document as one tree, the rows of the timeline: the asset store, its asset
/// lists, and in each composition the layers and shapes with their drawn properties.
/// Below an object, its property rows come first, then its list items last first.
class PropertyModelFull : public PropertyModelBase
{
    Q_OBJECT

public:
    enum Column
    {
        ColumnName = 0,
        ColumnValue = 1,
        ColumnColor = 2,
        ColumnVisible = 3,
        ColumnLocked = 4,
        ColumnCount = 5,
    };

    PropertyModelFull();
    ~PropertyModelFull() override;

    int columnCount(const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    std::pair<model::VisualNode*, int> drop_position(const QModelIndex& parent, int row, int column) const override;

protected:
    void on_document_reset() override;

private:
    class Private;
};

} // namespace orvanth::gui::item_models
