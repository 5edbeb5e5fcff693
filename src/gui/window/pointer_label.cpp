// The status bar's pointer coordinates: fixed-width fields, so the bar does not jitter
// while the pointer moves.

#include <QFontDatabase>
#include <QStatusBar>

#include "gui/window/orvanth_window_p.hpp"

namespace orvanth::gui {

void OrvanthWindow::Private::init_pointer_label()
{
    label_mouse_pos = new QLabel(status_bar);
    label_mouse_pos->setObjectName(QStringLiteral("label_mouse_pos"));
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    label_mouse_pos->setFont(font);
    status_bar->addPermanentWidget(label_mouse_pos);
    mouse_moved(QPointF(0, 0));
    QObject::connect(canvas, &Canvas::mouse_moved, label_mouse_pos, [this](QPointF point) { mouse_moved(point); });
}

void OrvanthWindow::Private::mouse_moved(const QPointF& point)
{
    label_mouse_pos->setText(gui::OrvanthWindow::tr("X: %1 Y: %2")
        .arg(point.x(), 8, 'f', 3, QLatin1Char(' '))
        .arg(point.y(), 8, 'f', 3, QLatin1Char(' ')));
}

} // namespace orvanth::gui
