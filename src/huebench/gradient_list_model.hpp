#pragma once

#include <QAbstractListModel>
#include <QGradientStops>
#include <QVector>

namespace huebench {

/// Named gradient stop lists, shown with a preview of each gradient.
class GradientListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum ItemEditMode
    {
        EditNone = 0,
        /// Rows are chosen by name, as in an editable combo box.
        EditName = 1,
        EditGradient = 2,
    };
    Q_ENUM(ItemEditMode)

    using QAbstractListModel::QAbstractListModel;

    /// Stores the stops under the name, replacing stops of the same name.
    void setGradient(const QString& name, const QGradientStops& stops);
    int count() const { return int(gradients.size()); }
    QGradientStops gradientStops(int row) const;
    QString nameFromIndex(int row) const;
    int indexFromName(const QString& name) const;
    void setEditMode(int mode) { edit_mode = mode; }
    int editMode() const { return edit_mode; }
    void setIconSize(const QSize& size) { icon_size = size; }
    QSize iconSize() const { return icon_size; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry
    {
        QString name;
        QGradientStops stops;
    };

    QVector<Entry> gradients;
    int edit_mode = EditNone;
    QSize icon_size{48, 16};
};

} // namespace huebench
