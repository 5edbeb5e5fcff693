/*
 * Draws the dock's window icon at the start of the title bar and moves the title text aside to
 * make room; other controls, and docks without an icon, are left to the base style.
 */
#include "gui/style/dock_widget_style.hpp"

#include <QPainter>
#include <QStyleOptionDockWidget>
#include <QWidget>

namespace orvanth::gui::style {

void DockWidgetStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    auto dock_option = qstyleoption_cast<const QStyleOptionDockWidget*>(option);
    if ( element != CE_DockWidgetTitle || !widget || widget->windowIcon().isNull() || !dock_option )
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const int margin = baseStyle()->pixelMetric(PM_DockWidgetTitleMargin, option, widget);
    const QRect title = subElementRect(SE_DockWidgetTitleBarText, option, widget);
    const int h = title.height();
    // Never taller than the title: a 16 pixel icon stays 16 in a title 20 high and is drawn 2
    // pixels down, while a title 12 high shrinks it to 12.
    const int s = std::min(pixelMetric(PM_ToolBarIconSize, option, widget), h);

    QStyleOptionDockWidget text_option(*dock_option);
    text_option.rect.setLeft(text_option.rect.left() + s + 2 * margin);
    QProxyStyle::drawControl(element, &text_option, painter, widget);

    const QPixmap icon = widget->windowIcon().pixmap(s, s, QIcon::Normal, QIcon::Off);
    painter->drawPixmap(title.x() + margin + (h - s) / 2, title.y() + (h - s) / 2, icon);
}

} // namespace orvanth::gui::style
