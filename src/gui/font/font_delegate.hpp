#pragma once

#include <QAbstractItemDelegate>

namespace orvanth::gui::font {

/// Draws a family name in its own typeface, followed by a sample of its main writing system.
class FontDelegate : public QAbstractItemDelegate
{
public:
    explicit FontDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace orvanth::gui::font
