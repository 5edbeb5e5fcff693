#include "gui/widgets/screen_fit.hpp"

#include <QScreen>
#include <QWidget>

namespace orvanth::gui {

namespace {

/// What the frame adds around the contents; known only once the window is shown.
QSize frame_extra(const QWidget* window)
{
    if ( !window->isVisible() )
        return QSize(0, 0);
    return (window->frameGeometry().size() - window->geometry().size()).expandedTo(QSize(0, 0));
}

} // namespace

QRect available_screen_area(const QWidget* window)
{
    // A dialog opens over its parent, which says better than the dialog's own
    // unplaced geometry which screen that will be.
    const QWidget* placed = window;
    if ( !window->isVisible() && window->parentWidget() )
        placed = window->parentWidget()->window();
    QScreen* screen = placed->screen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize fit_to_screen(const QWidget* window, const QSize& wanted)
{
    const QRect area = available_screen_area(window);
    if ( area.isEmpty() )
        return wanted;
    return wanted.boundedTo(area.size() - frame_extra(window));
}

void resize_within_screen(QWidget* window, const QSize& wanted)
{
    window->resize(fit_to_screen(window, wanted));
    if ( !window->isVisible() )
        return;
    const QRect area = available_screen_area(window);
    if ( area.isEmpty() )
        return;
    QRect frame = window->frameGeometry();
    // Right and bottom first, so that a frame larger than the screen shows its top left.
    if ( frame.right() > area.right() )
        frame.moveRight(area.right());
    if ( frame.bottom() > area.bottom() )
        frame.moveBottom(area.bottom());
    if ( frame.left() < area.left() )
        frame.moveLeft(area.left());
    if ( frame.top() < area.top() )
        frame.moveTop(area.top());
    if ( frame.topLeft() != window->frameGeometry().topLeft() )
        window->move(frame.topLeft());
}

} // namespace orvanth::gui
