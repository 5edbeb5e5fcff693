#pragma once

#include <vector>

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPalette>
#include <QPointF>
#include <QPointer>

#include "gui/graphics/document_node_graphics_item.hpp"

class QGraphicsView;
class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui {
class SelectionManager;
} // namespace orvanth::gui

namespace orvanth::gui::graphics {
class DocumentScene;
class MoveHandle;
} // namespace orvanth::gui::graphics

namespace orvanth::gui::tools {

/// What every call into a tool carries; built on the stack for one call, never kept.
struct Event
{
    QGraphicsView* view = nullptr;
    graphics::DocumentScene* scene = nullptr;
    SelectionManager* window = nullptr;
};

struct MouseEvent : Event
{
    const QMouseEvent* event = nullptr;
    /// Scene position of the pointer, taken from whole viewport pixels.
    QPointF pos;
    Qt::MouseButton press_button = Qt::NoButton;
    QPointF press_scene_pos;
    QPoint press_screen_pos;
    QPointF last_pos;
    QPoint last_screen_pos;

    /// Hands the event to the scene, so editor handles react; the Qt event's accepted
    /// flag then tells whether one took it.
    void forward_to_scene() const;
};

struct KeyEvent : Event
{
    const QKeyEvent* event = nullptr;
};

struct PaintEvent : Event
{
    /// Open on the viewport, in viewport coordinates, after the scene is drawn.
    QPainter* painter = nullptr;
    QPalette palette;
};

struct UnderMouse
{
    graphics::MoveHandle* handle = nullptr;
    /// Topmost first.
    std::vector<graphics::DocumentNodeGraphicsItem*> nodes;
};

/// A canvas tool: the canvas turns its input into the records above for the active one.
class Tool : public QObject
{
    Q_OBJECT

public:
    Tool();
    ~Tool() override;

    virtual QString id() const = 0;
    virtual QIcon icon() const = 0;
    virtual QString name() const = 0;
    virtual QString tooltip() const;
    virtual QKeySequence key_sequence() const = 0;

    virtual void mouse_press(const MouseEvent& event) = 0;
    virtual void mouse_move(const MouseEvent& event) = 0;
    virtual void mouse_release(const MouseEvent& event) = 0;
    virtual void mouse_double_click(const MouseEvent& event) = 0;
    virtual void paint(const PaintEvent& event) = 0;
    virtual void key_press(const KeyEvent& event) = 0;
    virtual void key_release(const KeyEvent& event);
    virtual QCursor cursor() = 0;
    virtual void enable_event(const Event& event) = 0;
    virtual void disable_event(const Event& event) = 0;
    virtual void close_document_event(const Event& event);
    virtual void shape_style_change_event(const Event& event);
    virtual void on_selected(graphics::DocumentScene* scene, model::VisualNode* node);
    virtual void on_deselected(graphics::DocumentScene* scene, model::VisualNode* node);
    virtual void initialize(const Event& event);
    virtual int group() const = 0;
    /// Makes the option widget shown while the tool is active; by default an empty one.
    virtual QWidget* on_create_widget();
    /// Called at the end of retranslate(), for texts of the tool's own.
    virtual void on_translate();

    UnderMouse under_mouse(const MouseEvent& event, bool only_selectable,
                           graphics::DocumentNodeGraphicsItem::SelectionMode mode) const;
    graphics::MoveHandle* handle_under_mouse(const MouseEvent& event) const;
    /// Whether a hit test may take @p item: items that neither select nor take focus,
    /// as those of fills and strokes, are passed over by clicks and areas alike.
    static bool pickable(const QGraphicsItem* item);
    /// The double-click rule: a precomposition opens its composition, a text goes to the
    /// text tool, any other node to the node edit tool.
    void edit_clicked(const MouseEvent& event);

    /// Made once, then kept; the window re-parents them into its widgets.
    QAction* get_action();
    QWidget* get_button();
    QWidget* get_settings_widget();
    void retranslate();

    /// Whether the event has a window with an open document and a shown composition:
    /// tools ignore input without one.
    static bool has_target(const Event& event);

Q_SIGNALS:
    void cursor_changed(const QCursor& cursor);

private:
    // Guarded: the window that owns them may go while the tool lives on, and the next
    // window gets new ones.
    QPointer<QAction> action;
    QPointer<QWidget> button;
    QPointer<QWidget> settings_widget;
};

} // namespace orvanth::gui::tools
