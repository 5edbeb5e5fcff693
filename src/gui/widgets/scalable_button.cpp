#include "gui/widgets/scalable_button.hpp"

#include <algorithm>

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace orvanth::gui {

ScalableButton::ScalableButton(QWidget* parent)
    : QToolButton(parent)
{
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSize ScalableButton::sizeHint() const
{
    // The height follows the width: a layout holds the vertically fixed button at the
    // height of its hint, so a hint of its own would flatten it as the panel widens.
    return QSize(32, width());
}

bool ScalableButton::hasHeightForWidth() const
{
    return true;
}

int ScalableButton::heightForWidth(int width) const
{
    return width;
}

void ScalableButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    int side = std::max(0, std::min(width(), height()) - 16);
    option.iconSize = QSize(side, side);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void ScalableButton::resizeEvent(QResizeEvent* event)
{
    // The height follows the width, so the layout has to ask again.
    updateGeometry();
    QToolButton::resizeEvent(event);
}

} // namespace orvanth::gui
