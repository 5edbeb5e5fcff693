#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace orvanth::model {
class Assets;
class DocumentNode;
class GradientColors;
} // namespace orvanth::model

namespace orvanth::gui::item_models {

/// The document's gradient stop lists, one row each: a preview, the name and the number
/// of users; the preview and the name can be edited in place, as undoable edits.
class GradientListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column
    {
        GradientColumn = 0,
        NameColumn = 1,
        UsersColumn = 2,
    };

    GradientListModel();

    void set_defs(model::Assets* assets);
    model::Assets* defs() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    model::GradientColors* gradient(const QModelIndex& index) const;
    QModelIndex gradient_to_index(model::GradientColors* gradient) const;

private Q_SLOTS:
    void on_add_end(orvanth::model::DocumentNode* node);
    void on_remove_end(orvanth::model::DocumentNode* node);
    void on_add_begin(int row);
    void on_remove_begin(int row);
    void on_move_begin(int from, int to);
    void on_move_end(orvanth::model::DocumentNode* node, int from, int to);

private:
    void connect_gradient(model::GradientColors* gradient);
    void cell_changed(model::GradientColors* gradient, int column, const QList<int>& roles);

    QPointer<model::Assets> assets;
};

} // namespace orvanth::gui::item_models
