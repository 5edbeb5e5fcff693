#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QTransform>

#include "model/document_node.hpp"

namespace orvanth::model {

class Modifier;

/// A document node that is drawn: visibility, lock, group colour, transforms and painting.
class VisualNode : public DocumentNode
{
    Q_OBJECT

    ORVANTH_PROPERTY(QColor, group_color, QColor(0, 0, 0, 0), &VisualNode::on_group_color_changed)
    ORVANTH_PROPERTY(bool, visible, true, &VisualNode::on_visible_changed, {},
                     PropertyTraits::Visual | PropertyTraits::Hidden)
    ORVANTH_PROPERTY(bool, locked, false, &VisualNode::docnode_locked_changed)

    Q_PROPERTY(bool visible_recursive READ docnode_visible_recursive)
    Q_PROPERTY(bool locked_recursive READ docnode_locked_recursive)
    Q_PROPERTY(bool selectable READ docnode_selectable)

public:
    enum PaintMode
    {
        /// Painting for display on the canvas.
        Canvas = 0,
        /// Rendering for output: layers marked as not rendered are skipped.
        Render = 1,
    };
    Q_ENUM(PaintMode)

    class Private;

    explicit VisualNode(Document* document);
    ~VisualNode() override;

    virtual VisualNode* docnode_group_parent() const;
    virtual int docnode_group_child_count() const;
    virtual VisualNode* docnode_group_child(int index) const;
    virtual QRectF local_bounding_rect(FrameTime t) const = 0;
    virtual QTransform local_transform_matrix(FrameTime t) const;
    virtual void paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier = nullptr) const;

    QIcon instance_icon() const override;

    VisualNode* docnode_visual_parent() const;
    VisualNode* docnode_fuzzy_parent() const;
    VisualNode* docnode_visual_child(int index) const;

    bool docnode_valid_color() const;
    QColor docnode_group_color() const;
    void docnode_on_update_group(bool = false);

    bool docnode_visible_recursive() const;
    bool docnode_locked_recursive() const;
    bool docnode_selectable() const;

    QTransform transform_matrix(FrameTime t) const;
    QTransform group_transform_matrix(FrameTime t) const;
    void propagate_transform_matrix_changed(const QTransform& t_matrix, const QTransform& group_matrix);
    /// What changed about a node whose extent changed.
    enum class ExtentChange
    {
        Content,   ///< What it draws.
        Placement, ///< Only where its transform puts it in its parent.
    };
    /// Drops the drawing caches of this node and its ancestors, then tells each of them
    /// once that its extent changed: the ancestors at the end of a change of time.
    void propagate_bounding_rect_changed(ExtentChange change = ExtentChange::Content);

Q_SIGNALS:
    void docnode_visible_changed(bool visible);
    void docnode_locked_changed(bool locked);
    void docnode_visible_recursive_changed(bool visible);
    void docnode_group_color_changed(const QColor& color);
    void bounding_rect_changed();
    void transform_matrix_changed(const QTransform& t);
    void group_transform_matrix_changed(const QTransform& t);
    void local_transform_matrix_changed(const QTransform& t);

protected:
    VisualNode(Document* document, std::unique_ptr<Private> d);

    virtual void on_paint(QPainter* painter, FrameTime t, PaintMode mode, Modifier* modifier) const;
    /// Drops what depends on where the node stands in its parent; by default all its caches.
    virtual void on_placement_changed() { on_graphics_changed(); }
    void connectNotify(const QMetaMethod& signal) override;

    Private* dd() const;

private:
    void on_group_color_changed(const QColor& color);
    void on_visible_changed(bool visible);
    void propagate_visible(bool visible);
};

} // namespace orvanth::model
