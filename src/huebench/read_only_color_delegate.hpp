#pragma once

#include <QStyledItemDelegate>

namespace huebench {

/// Paints QColor cells as swatches; everything else as the standard item.
class ReadOnlyColorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReadOnlyColorDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// Paints the cell's background and selection, then a swatch of `brush` over the cell.
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const QBrush& brush) const;

    QSize sizeHintForColor() const { return swatch_size; }
    void setSizeHintForColor(const QSize& size) { swatch_size = size; }

protected:
    static bool holds_color(const QModelIndex& index);

private:
    QSize swatch_size{24, 16};
};

} // namespace huebench
