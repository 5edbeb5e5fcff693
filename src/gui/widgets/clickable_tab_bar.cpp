/*
 * Acts on the release rather than the press, after QTabBar has handled it; tabAt gives -1 beside
 * the tabs, where nothing is emitted.
 */
#include "gui/widgets/clickable_tab_bar.hpp"

#include <QMouseEvent>

namespace orvanth::gui {

void ClickableTabBar::mouseReleaseEvent(QMouseEvent* event)
{
    QTabBar::mouseReleaseEvent(event);
    const int index = tabAt(event->position().toPoint());
    if ( index == -1 )
        return;
    if ( event->button() == Qt::RightButton )
        Q_EMIT context_menu_requested(index);
    else if ( event->button() == Qt::MiddleButton )
        Q_EMIT tabCloseRequested(index);
}

} // namespace orvanth::gui
