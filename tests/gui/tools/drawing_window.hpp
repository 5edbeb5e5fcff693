#pragma once

// A stand-in for the editing window that tools talk to and the canvas they work on;
// the benchmarks use them too.

#include <QCoreApplication>
#include <QPen>
#include <QPointer>

#include "gui/widgets/canvas.hpp"
#include "gui/window/selection_manager.hpp"
#include "model/visual_node.hpp"

namespace orvanth::test {

/// What the tools ask of the window, kept in plain fields.
class DrawingWindow : public gui::SelectionManager
{
public:
    model::Document* document() const override { return doc; }
    model::VisualNode* current_document_node() const override { return current; }
    void set_current_document_node(model::VisualNode* node) override { current = node; }
    model::Composition* current_composition() const override { return comp; }
    void set_current_composition(model::Composition* c) override { comp = c; }
    QColor current_color() const override { return color; }
    void set_current_color(const QColor& c) override { color = c; }
    QColor secondary_color() const override { return Qt::black; }
    void set_secondary_color(const QColor&) override {}
    QWidget* as_widget() override { return nullptr; }
    QPen current_pen_style() const override { return pen; }
    qreal current_zoom() const override { return 1; }
    model::BrushStyle* linked_brush_style(bool) const override { return nullptr; }
    void switch_tool(gui::tools::Tool* tool) override { switched_to = tool; }
    std::vector<model::VisualNode*> cleaned_selection() const override { return {}; }
    void set_selection(const std::vector<model::VisualNode*>&) override {}
    void update_selection(const std::vector<model::VisualNode*>&, const std::vector<model::VisualNode*>&) override {}
    gui::item_models::DocumentNodeModel* model() const override { return nullptr; }
    std::vector<io::mime::MimeSerializer*> supported_mimes() const override { return {}; }

    model::Document* doc = nullptr;
    model::Composition* comp = nullptr;
    /// Weak, as the window's own: undo may delete the node.
    QPointer<model::VisualNode> current;
    QColor color = QColor(200, 30, 40);
    QPen pen = QPen(QColor(10, 20, 30), 3);
    gui::tools::Tool* switched_to = nullptr;
};

/**
 * Shows @p comp on @p canvas, @p size pixels large, at zoom 1 with the scene origin at
 * viewport (20, 20) on whole pixels, with @p window as the tools' target.
 */
inline void show_canvas(gui::Canvas& canvas, model::Composition* comp, gui::SelectionManager* window, QSize size)
{
    canvas.resize(size);
    canvas.set_composition(comp);
    canvas.set_tool_target(window);
    canvas.show();
    QCoreApplication::processEvents();
    canvas.set_zoom(1);
    canvas.resetTransform();
    // Room on every side, so no navigation is stopped by the scene's edge.
    canvas.setSceneRect(QRectF(-2000, -2000, 4000 + size.width(), 4000 + size.height()));
    canvas.centerOn(QPointF(-20 + size.width() / 2.0, -20 + size.height() / 2.0));
}

} // namespace orvanth::test
