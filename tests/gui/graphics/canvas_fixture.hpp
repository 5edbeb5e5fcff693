/*
 * Builds the documents, scenes and views that canvas tests run on and feeds them mouse input. A
 * composition is mirrored by a scene, either bare or inside a visible canvas, and a recording tool
 * is made active on it. Events sent to the viewport reach the tool, which counts them and, if told
 * to, hands them on to the scene's handles. The scene and the canvas get a plain pointer to the
 * tool, so both holders take it off again before their members are destroyed.
 */
#pragma once

// A document holding one node of every kind the canvas shows, a canvas on it and a
// tool that records what reaches it; input is sent to the viewport as Qt events.

#include <memory>

#include <QApplication>
#include <QMouseEvent>

#include "gui/graphics/document_scene.hpp"
#include "gui/tools/tool.hpp"
#include "gui/widgets/canvas.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/assets/gradient_colors.hpp"
#include "model/document.hpp"
#include "model/shapes/ellipse.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/path.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/precomp_layer.hpp"
#include "model/shapes/rect.hpp"
#include "model/shapes/text_shape.hpp"

namespace orvanth::test {

/// Counts the calls it gets; shows the editors of what is selected and, when asked,
/// passes the mouse on to the scene so handles can be dragged.
class RecordingTool : public gui::tools::Tool
{
public:
    QString id() const override { return QStringLiteral("recording"); }
    QIcon icon() const override { return {}; }
    QString name() const override { return QStringLiteral("Recording"); }
    QKeySequence key_sequence() const override { return {}; }
    // Counted before it is passed on, so the count is already up to date when a handle in the
    // scene reacts.
    void mouse_press(const gui::tools::MouseEvent& event) override { presses++; pass_on(event); }
    void mouse_move(const gui::tools::MouseEvent& event) override { moves++; pass_on(event); }
    void mouse_release(const gui::tools::MouseEvent& event) override { releases++; pass_on(event); }
    void mouse_double_click(const gui::tools::MouseEvent&) override {}
    void paint(const gui::tools::PaintEvent&) override {}
    void key_press(const gui::tools::KeyEvent&) override {}
    QCursor cursor() override { return {}; }
    void enable_event(const gui::tools::Event&) override {}
    void disable_event(const gui::tools::Event&) override {}
    int group() const override { return 0; }

    void on_selected(gui::graphics::DocumentScene* scene, model::VisualNode* node) override
    {
        selected++;
        // Editors appear because the tool asks for them here; a selected node would otherwise have
        // no handles to drag.
        scene->show_editors(node);
    }

    void on_deselected(gui::graphics::DocumentScene* scene, model::VisualNode* node) override
    {
        deselected.push_back(node);
        // The base class still does its own part, so recording does not change what deselecting
        // does.
        Tool::on_deselected(scene, node);
    }

    // Off by default, so presses and moves leave the scene's items alone unless a test turns it
    // on.
    bool forward = false;
    int presses = 0;
    int moves = 0;
    int releases = 0;
    int selected = 0;
    // In the order they were deselected, a node appearing again if deselected again. The pointers
    // are not owned and must not be followed once the node is gone.
    std::vector<model::VisualNode*> deselected;

private:
    void pass_on(const gui::tools::MouseEvent& event)
    {
        if ( forward )
            event.forward_to_scene();
    }
};

template<class T>
T* add_shape(model::ObjectListProperty<model::ShapeElement>& list, model::Document* document)
{
    // The list takes ownership, and the returned pointer is valid for as long as the list keeps
    // the element. The cast is sound because the element was created as a T in this same
    // expression.
    return static_cast<T*>(list.insert(std::make_unique<T>(document)));
}

/// The notes' composition: 512 by 512 with a layer, a group, a rectangle, an ellipse, a
/// star, a path, a text, a gradient fill and a precomposition.
struct CanvasDocument
{
    CanvasDocument()
    {
        // The nodes are built with direct setters; tests that count undo steps should still
        // compare with the count taken just before the action.
        comp = document.assets()->add_comp_no_undo();
        comp->width.set(512);
        comp->height.set(512);
        comp->animation->last_frame.set(30);

        layer = add_shape<model::Layer>(comp->shapes, &document);
        // Ends with the composition, which also has its last frame at 30.
        layer->animation->last_frame.set(30);
        auto fill = add_shape<model::Fill>(layer->shapes, &document);
        fill->color.set(QColor(40, 120, 200));
        rect = add_shape<model::Rect>(layer->shapes, &document);
        rect->position.set(QPointF(100, 100));
        rect->size.set(QSizeF(120, 80));
        ellipse = add_shape<model::Ellipse>(layer->shapes, &document);
        ellipse->position.set(QPointF(360, 110));
        ellipse->size.set(QSizeF(100, 140));

        group = add_shape<model::Group>(comp->shapes, &document);
        auto gradient_fill = add_shape<model::Fill>(group->shapes, &document);
        auto colors = document.assets()->add_gradient_colors();
        // The fill reaches its colours through two references: the fill uses the gradient, and the
        // gradient uses this set of stops, red to yellow.
        colors->colors.set(QGradientStops{{0, QColor(255, 0, 0)}, {1, QColor(255, 255, 0)}});
        gradient = document.assets()->add_gradient();
        gradient->colors.set_ref(colors);
        gradient->start_point.set(QPointF(40, 300));
        gradient->end_point.set(QPointF(240, 300));
        gradient_fill->use.set_ref(gradient);
        star = add_shape<model::PolyStar>(group->shapes, &document);
        star->position.set(QPointF(140, 330));
        star->outer_radius.set(80);
        star->inner_radius.set(35);
        path = add_shape<model::Path>(group->shapes, &document);
        math::bezier::Bezier bezier;
        bezier.add_point(QPointF(300, 260));
        bezier.add_point(QPointF(460, 280), QPointF(-40, -40), QPointF(40, 40));
        bezier.add_point(QPointF(380, 420));
        bezier.close();
        path->shape.set(bezier);

        // The text has a layer of its own, so the dark fill added here does not mix with the blue
        // one of the first layer.
        auto text_layer = add_shape<model::Layer>(comp->shapes, &document);
        text_layer->animation->last_frame.set(30);
        add_shape<model::Fill>(text_layer->shapes, &document)->color.set(QColor(20, 20, 20));
        text = add_shape<model::TextShape>(text_layer->shapes, &document);
        text->text.set(QStringLiteral("Canvas"));
        text->position.set(QPointF(60, 480));
        text->font->size.set(40);

        // A second composition in the same document. It comes into view just through the
        // precomposition layer that refers to it below.
        auto inner = document.assets()->add_comp_no_undo();
        inner->width.set(100);
        inner->height.set(100);
        auto inner_layer = add_shape<model::Layer>(inner->shapes, &document);
        inner_layer->animation->last_frame.set(30);
        add_shape<model::Fill>(inner_layer->shapes, &document)->color.set(QColor(30, 160, 60));
        auto inner_rect = add_shape<model::Rect>(inner_layer->shapes, &document);
        inner_rect->position.set(QPointF(50, 50));
        inner_rect->size.set(QSizeF(80, 80));
        precomp = add_shape<model::PreCompLayer>(comp->shapes, &document);
        precomp->composition.set_ref(inner);
        // Same size as the inner composition. With the anchor at its middle (50, 50) placed on
        // (400, 400), the layer spans 350 to 450 in both directions.
        precomp->size.set(QSizeF(100, 100));
        precomp->transform->position.set(QPointF(400, 400));
        precomp->transform->anchor_point.set(QPointF(50, 50));
    }

    // Owns the nodes the pointers below refer to, so these are valid as long as this object lives.
    model::Document document;
    model::Composition* comp = nullptr;
    model::Layer* layer = nullptr;
    model::Rect* rect = nullptr;
    model::Ellipse* ellipse = nullptr;
    model::Group* group = nullptr;
    model::Gradient* gradient = nullptr;
    model::PolyStar* star = nullptr;
    model::Path* path = nullptr;
    model::TextShape* text = nullptr;
    model::PreCompLayer* precomp = nullptr;
};

/// A scene, with no view, mirroring the composition of a CanvasDocument, with a recording
/// tool active on it.
struct CanvasScene
{
    CanvasScene()
    {
        // The document is set before the composition, which belongs to it, and the tool comes
        // last, when the scene has something to show.
        scene.set_document(&doc.document);
        scene.set_composition(doc.comp);
        scene.set_active_tool(&tool);
    }

    ~CanvasScene()
    {
        // Done while the tool, the scene and the document still exist.
        scene.set_active_tool(nullptr);
    }

    CanvasDocument doc;
    RecordingTool tool;
    // Declared last and so destroyed first, before the tool and the document it points to.
    gui::graphics::DocumentScene scene;
};

/// A canvas showing a composition at zoom 1 with the composition's origin near the
/// viewport's top left corner, on whole pixels, and a recording tool active on it.
struct CanvasView
{
    explicit CanvasView(model::Composition* comp, QSize size = QSize(560, 560))
    {
        canvas.resize(size);
        canvas.set_composition(comp);
        scene()->set_active_tool(&tool);
        canvas.set_active_tool(&tool);
        canvas.show();
        // Lets the events caused by showing the window run now, so that they cannot disturb the
        // zoom and position set next.
        QCoreApplication::processEvents();
        canvas.set_zoom(1);
        canvas.resetTransform();
        // Room on every side, so no navigation is stopped by the scene's edge.
        canvas.setSceneRect(QRectF(-2000, -2000, 4000, 4000));
        // Centring on half the size less 20 puts scene point (-20, -20) in the corner. At 560 by
        // 560 the centre is (260, 260), and the composition's origin appears about 20 pixels in
        // from the left and the top.
        canvas.centerOn(QPointF(-20 + size.width() / 2.0, -20 + size.height() / 2.0));
    }

    ~CanvasView()
    {
        // The tool is declared after the canvas and so destroyed before it; without these calls
        // the canvas and its scene would be left pointing at a dead tool.
        canvas.set_active_tool(nullptr);
        scene()->set_active_tool(nullptr);
    }

    gui::graphics::DocumentScene* scene() const { return canvas.document_scene(); }

    // Rounds to whole pixels, so a fractional scene position may not come back exactly from a
    // drag.
    QPoint view_pos(const QPointF& scene_pos) const { return canvas.mapFromScene(scene_pos); }

    void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QPointF local(pos);
        QMouseEvent event(type, local, QPointF(canvas.viewport()->mapToGlobal(pos)), button, buttons, modifiers);
        // Sent directly, not queued: the event has been handled when this returns, and a test can
        // check the result at once.
        QApplication::sendEvent(canvas.viewport(), &event);
    }

    /// Press at @p from, @p steps moves evenly to @p to, release there.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, int steps = 1)
    {
        send(QEvent::MouseButtonPress, from, button, button, modifiers);
        // The moves carry no button of their own but report the held one, as Qt does during a
        // drag. Steps are rounded to pixels: 0 to 10 in four steps gives 3, 5, 8 and 10, so the
        // last one lands on the target.
        for ( int i = 1; i <= steps; i++ )
            send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button, modifiers);
        // The released button is no longer among the held ones, hence none here.
        send(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    }

    // Comes before the tool, which is why the destructor has to detach the tool by hand.
    gui::Canvas canvas;
    RecordingTool tool;
};

} // namespace orvanth::test
