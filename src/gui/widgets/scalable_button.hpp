#pragma once

#include <QToolButton>

namespace orvanth::gui {

/**
 * A toolbox button that stays square as the toolbox widens it, its icon growing with it.
 * The height follows the width through height-for-width, not the size hint: a hint
 * taken from the current width feeds the layout its own guess back, and a button that
 * was wide before its first layout asked for a window taller than the screen.
 */
class ScalableButton : public QToolButton
{
    Q_OBJECT

public:
    explicit ScalableButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace orvanth::gui
