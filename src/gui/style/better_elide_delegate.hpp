#pragma once

#include <QStyledItemDelegate>

namespace orvanth::gui::style {

/// Elides cell texts on the side it is told, where the view's own elide mode would
/// apply one mode to every column.
class BetterElideDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BetterElideDelegate(Qt::TextElideMode elide_mode, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), elide_mode(elide_mode)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The text as it is drawn in a cell of `option`'s rectangle.
    QString elided_text(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Qt::TextElideMode elide_mode;
};

} // namespace orvanth::gui::style
