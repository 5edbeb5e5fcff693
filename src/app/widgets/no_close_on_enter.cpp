/*
 * Returning true ends the delivery of a key press; other keys and events go on to
 * QObject::eventFilter().
 */
#include "app/widgets/no_close_on_enter.hpp"

#include <QKeyEvent>

bool app::widgets::NoCloseOnEnter::eventFilter(QObject* watched, QEvent* event)
{
    if ( event->type() == QEvent::KeyPress )
    {
        auto key = static_cast<QKeyEvent*>(event)->key();
        if ( key == Qt::Key_Return || key == Qt::Key_Enter )
            return true;
    }
    return QObject::eventFilter(watched, event);
}
