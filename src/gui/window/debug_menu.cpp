// The developer menu of "--debug" runs, popped up with Meta+D over the canvas.

#include <QCursor>
#include <QDebug>
#include <QMenu>
#include <QShortcut>

#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::init_debug()
{
    menu_debug = new QMenu(QStringLiteral("Debug"), parent);
    auto shortcut = new QShortcut(QKeySequence(Qt::META | Qt::Key_D), canvas, nullptr, nullptr, Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, menu_debug, [this] { menu_debug->exec(QCursor::pos()); });

    QObject::connect(menu_debug->addAction(QStringLiteral("Current index")), &QAction::triggered, parent, [this] {
        qDebug() << "Layers" << view_document_node->currentIndex() << view_document_node->current_node();
    });
}

} // namespace orvanth::gui
