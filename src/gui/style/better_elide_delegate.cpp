/*
 * Cuts a cell's text to fit on the side given by elide_mode, then has the style draw the finished
 * text.
 */
#include "gui/style/better_elide_delegate.hpp"

#include <QApplication>
#include <QPainter>

namespace orvanth::gui::style {

namespace {

QStyle* style_of(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

} // namespace

QString BetterElideDelegate::elided_text(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The style insets item text by this margin on both sides: with a focus margin of 2 it is 3,
    // so a cell 100 pixels wide leaves 94 for the text.
    int margin = style_of(opt)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    return opt.fontMetrics.elidedText(opt.text, elide_mode, opt.rect.width() - 2 * margin);
}

void BetterElideDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text = elided_text(option, index);
    // Already cut to fit: the style must not elide it a second time.
    opt.textElideMode = Qt::ElideNone;
    style_of(opt)->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
}

} // namespace orvanth::gui::style
