#pragma once

#include <memory>
#include <vector>

#include <QGraphicsScene>

#include "gui/graphics/document_node_graphics_item.hpp"
// Complete, so the selection signals' vectors of nodes have meta-types.
#include "model/visual_node.hpp"

namespace orvanth::model {
class Composition;
class Document;
} // namespace orvanth::model

namespace orvanth::gui::tools {
class Tool;
} // namespace orvanth::gui::tools

namespace orvanth::gui::graphics {

/**
 * Mirrors one composition as a tree of graphics items, one per visual node, and
 * holds the canvas selection and the editor shown for each node.
 */
class DocumentScene : public QGraphicsScene
{
    Q_OBJECT

public:
    // A fixed underlying type: any integer may arrive here, from scripts too.
    enum SelectMode : int
    {
        Replace = 0,
        Append = 1,
        Toggle = 2,
        Remove = 3,
    };

    DocumentScene();
    ~DocumentScene() override;

    void set_document(model::Document* document);
    model::Document* document() const;
    void set_composition(model::Composition* composition);
    model::Composition* composition() const;

    void user_select(const std::vector<model::VisualNode*>& nodes, SelectMode mode);
    void add_selection(model::VisualNode* node);
    void remove_selection(model::VisualNode* node);
    void toggle_selection(model::VisualNode* node);
    void clear_selection();
    bool is_selected(model::VisualNode* node) const;
    const std::vector<model::VisualNode*>& selection() const;
    /// The selection without nodes inside another selected one, in tree order.
    std::vector<model::VisualNode*> cleaned_selection() const;
    bool is_descendant_of_selection(model::VisualNode* node) const;

    model::VisualNode* item_to_node(const QGraphicsItem* item) const;
    DocumentNodeGraphicsItem* item_from_node(model::VisualNode* node) const;

    /// What items(point, Qt::IntersectsItemShape, Qt::DescendingOrder, device_transform) gives,
    /// without testing every item of a large drawing.
    QList<QGraphicsItem*> items_at(const QPointF& point, const QTransform& device_transform) const;
    std::vector<DocumentNodeGraphicsItem*> nodes(const QPointF& point, const QTransform& device_transform) const;
    std::vector<DocumentNodeGraphicsItem*> nodes(const QPainterPath& path, const QTransform& device_transform,
                                                 Qt::ItemSelectionMode mode) const;
    std::vector<DocumentNodeGraphicsItem*> nodes(const QPolygonF& polygon, const QTransform& device_transform,
                                                 Qt::ItemSelectionMode mode) const;

    void show_editors(model::VisualNode* node);
    void hide_editors(model::VisualNode* node, bool recursive, bool spare_selected);
    bool has_editors(model::VisualNode* node) const;
    QGraphicsItem* get_editor(model::VisualNode* node) const;
    void show_custom_editor(model::VisualNode* node, std::unique_ptr<QGraphicsItem> editor);

    void set_active_tool(tools::Tool* tool);
    tools::Tool* active_tool() const;

    void debug() const;

Q_SIGNALS:
    void node_user_selected(const std::vector<orvanth::model::VisualNode*>& selected,
                            const std::vector<orvanth::model::VisualNode*>& deselected);
    void document_changed(orvanth::model::Document* new_doc, orvanth::model::Document* old_doc);
    void drawing_background(QPainter* painter, const QRectF& rect);

public Q_SLOTS:
    void connect_node(orvanth::model::DocumentNode* node);
    void disconnect_node(orvanth::model::DocumentNode* node);
    void move_node(orvanth::model::DocumentNode* node, int from, int to);
    void node_locked(bool locked);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace orvanth::gui::graphics
