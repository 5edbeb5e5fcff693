#pragma once

#include <QTabBar>

namespace orvanth::gui {

/// A tab bar that reports right clicks on tabs as menu requests and middle clicks as
/// close requests.
class ClickableTabBar : public QTabBar
{
    Q_OBJECT

public:
    using QTabBar::QTabBar;

Q_SIGNALS:
    void context_menu_requested(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace orvanth::gui
