#pragma once

#include <memory>

#include <QTreeView>

namespace orvanth::gui {

/**
 * The property tree beside the keyframe timeline. Pressing in the value column of a
 * layer's row and dragging onto another layer's row makes that layer its parent; a
 * line follows the mouse and the row of an acceptable parent is framed meanwhile.
 */
class TimelineTreeview : public QTreeView
{
public:
    explicit TimelineTreeview(QWidget* parent = nullptr);
    ~TimelineTreeview() override;

    /// Whether a parent-link drag is running.
    bool dragging() const;

    /**
     * Whether a change of the cells from @p top_left to @p bottom_right may show: not when
     * they are rows of one parent inside a closed row. Looks their parent up once, as a
     * change of time asks this for every animated value.
     */
    bool change_shown(const QModelIndex& top_left, const QModelIndex& bottom_right) const;

    /// Whether the rows under @p parent show: it and every row above it are open.
    bool children_shown(const QModelIndex& parent) const;

protected:
    void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                     const QList<int>& roles = {}) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui
