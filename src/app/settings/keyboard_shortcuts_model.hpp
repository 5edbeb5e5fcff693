#pragma once

#include <QAbstractItemModel>

namespace app::settings {

class ShortcutSettings;
struct ShortcutAction;
struct ShortcutGroup;

/// Two-level tree of the shortcut registry: one row per group, its actions below it;
/// column 0 names the action, column 1 holds its shortcut.
class KeyboardShortcutsModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    KeyboardShortcutsModel(ShortcutSettings* settings, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    /// The entry shown by an action row; null for group rows and rows past the lists.
    ShortcutAction* action(const QModelIndex& index) const;

public Q_SLOTS:
    void begin_change_data();
    void end_change_data();

private:
    const ShortcutGroup* group_of_action_row(const QModelIndex& index) const;

    ShortcutSettings* settings;
};

} // namespace app::settings
