#pragma once

#include <QTreeView>

namespace orvanth::gui {

/// A tree view whose context menu opens on the release of the right button and that
/// keeps its selection and current row on a right click.
class CustomTreeView : public QTreeView
{
    Q_OBJECT

public:
    using QTreeView::QTreeView;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace orvanth::gui
