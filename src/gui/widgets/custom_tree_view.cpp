/*
 * Keeps right-button presses away from QTreeView, which would otherwise move the selection, and
 * turns the release into customContextMenuRequested; other buttons keep their usual handling.
 */
#include "gui/widgets/custom_tree_view.hpp"

#include <QMouseEvent>

namespace orvanth::gui {

void CustomTreeView::mousePressEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::RightButton )
        return;
    QTreeView::mousePressEvent(event);
}

void CustomTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    if ( event->button() == Qt::RightButton )
    {
        Q_EMIT customContextMenuRequested(event->position().toPoint());
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

} // namespace orvanth::gui
