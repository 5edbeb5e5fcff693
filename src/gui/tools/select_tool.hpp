#pragma once

#include <variant>
#include <vector>

#include <QPainterPath>
#include <QPointer>
#include <QTransform>

#include "gui/tools/registry.hpp"
#include "model/animation/animated_property.hpp"
#include "model/math/bezier/bezier.hpp"

class QGraphicsItem;
class QMenu;

namespace orvanth::command {
class SetMultipleAnimated;
} // namespace orvanth::command

namespace orvanth::model {
class Shape;
} // namespace orvanth::model

namespace orvanth::gui::tools {

/**
 * The default tool: picks nodes by click (Shift toggles, Ctrl looks inside groups), by
 * rubber band or, with Alt, by lasso; drags the selection as one undo step; hands
 * presses on editor handles to the scene; opens the canvas menu on a right click.
 */
class SelectTool : public Tool
{
    Q_OBJECT

public:
    enum DragMode
    {
        None = 0,
        Click = 1,
        RubberBand = 2,
        ForwardEvents = 3,
        Lasso = 4,
        DragObject = 5,
    };

    /// One property a drag moves, with what it held when the drag started.
    struct DragObjectData
    {
        template<class T>
        struct PropData
        {
            model::AnimatedProperty<T>* property;
            T start_value;
        };

        /// Adds the properties that place @p node, measured from the scene point @p pos.
        static void push(model::VisualNode* node, const QPointF& pos, std::vector<DragObjectData>& out);
        /// Adds the value for the scene point @p pos to @p command.
        void drag(const QPointF& pos, command::SetMultipleAnimated* command) const;

        /// Scene coordinates into those of the property.
        QTransform transform;
        std::variant<PropData<QPointF>, PropData<math::bezier::Bezier>> property;
        QPointF start_point;
        /// Undo may delete the node in the middle of a drag; its entries are skipped then.
        QPointer<model::VisualNode> node;
    };

    QString id() const override;
    QIcon icon() const override;
    QString name() const override;
    QKeySequence key_sequence() const override;
    int group() const override;

    void mouse_press(const MouseEvent& event) override;
    void mouse_move(const MouseEvent& event) override;
    void mouse_release(const MouseEvent& event) override;
    void mouse_double_click(const MouseEvent& event) override;
    void paint(const PaintEvent& event) override;
    void key_press(const KeyEvent& event) override;
    void key_release(const KeyEvent& event) override;
    QCursor cursor() override;
    void enable_event(const Event& event) override;
    void disable_event(const Event& event) override;
    void close_document_event(const Event& event) override;
    void on_selected(graphics::DocumentScene* scene, model::VisualNode* node) override;
    void on_deselected(graphics::DocumentScene* scene, model::VisualNode* node) override;

    static Autoreg<SelectTool> autoreg;

private:
    void handle_move(const MouseEvent& event);
    void do_drag(QPointF pos, Qt::KeyboardModifiers modifiers, bool commit);
    void complex_select(const MouseEvent& event, const std::vector<graphics::DocumentNodeGraphicsItem*>& items);
    void context_menu(const MouseEvent& event);
    void end_gesture();

    DragMode drag_mode = None;
    QPainterPath lasso_path;
    QPointF rubber_p1;
    QPointF rubber_p2;
    std::vector<DragObjectData> drag_data;
    /// Guarded: the nodes below may be deleted by undo while the tool holds them.
    QPointer<model::VisualNode> replace_selection;
    std::vector<QPointer<model::Shape>> highlight;
};

/// Adds a keyframe menu for each property that @p item (an editor handle) edits.
void add_property_menu_actions(QMenu* menu, QGraphicsItem* item, SelectionManager* window);

} // namespace orvanth::gui::tools
