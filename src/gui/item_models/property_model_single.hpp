#pragma once

#include "gui/item_models/property_model_base.hpp"

namespace orvanth::gui::item_models {

/// The properties of one object, for the properties dock: "Name" and "Value".
class PropertyModelSingle : public PropertyModelBase
{
    Q_OBJECT

public:
    PropertyModelSingle();
    ~PropertyModelSingle() override;

    void set_object(model::Object* object);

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

/// Whether a property row's value cell can be edited, and how.
Qt::ItemFlags property_value_flags(const model::BaseProperty* prop);

} // namespace orvanth::gui::item_models
