#pragma once

#include <QToolButton>

namespace orvanth::gui {

/// A toolbox button that stays square as the toolbox widens it, its icon growing with it.
class ScalableButton : public QToolButton
{
    Q_OBJECT

public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace orvanth::gui
