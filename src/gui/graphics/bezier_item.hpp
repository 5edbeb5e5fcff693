#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include <QGraphicsObject>
#include <QPainterPath>

#include "gui/graphics/move_handle.hpp"
#include "model/animation/animated_property.hpp"
#include "model/math/bezier/bezier.hpp"

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::gui::graphics {

/// A graphics item class with its own item type id, so tools can tell it from others.
template<int TypeId, class Base>
class TypedItem : public Base
{
public:
    using Base::Base;

    /// What qgraphicsitem_cast compares with type().
    enum { Type = TypeId };

    int type() const override { return TypeId; }
};

class BezierItem;

/// One vertex of an edited Bezier: its handle and its two tangent handles.
class PointItem : public QGraphicsObject
{
    Q_OBJECT

public:
    PointItem(int index, const math::bezier::Point& point, QGraphicsItem* parent, model::AnimatableBase* property);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const math::bezier::Point& point() const { return point_; }
    int index() const { return index_; }
    void set_index(int index) { index_ = index; }
    BezierItem* parent_editor() const;

    void set_point(const math::bezier::Point& point);
    void modify(const math::bezier::Point& point, const QString& name);
    void set_point_type(math::bezier::PointType type);
    void remove_tangent(MoveHandle* handle);

    void show_tan_in(bool show);
    void show_tan_out(bool show);
    void set_has_tan_in(bool has);
    void set_has_tan_out(bool has);
    void set_selected(bool selected);
    bool tan_in_empty() const;
    bool tan_out_empty() const;

    MoveHandle* vertex_handle() { return &pos_handle; }
    MoveHandle* tan_in_handle_item() { return &tan_in_handle; }
    MoveHandle* tan_out_handle_item() { return &tan_out_handle; }

Q_SIGNALS:
    void modified(int index, const orvanth::math::bezier::Point& point, bool commit, const QString& name);

public Q_SLOTS:
    void tan_in_dragged(const QPointF& p, Qt::KeyboardModifiers mods);
    void tan_out_dragged(const QPointF& p, Qt::KeyboardModifiers mods);
    void pos_dragged(const QPointF& p);
    void on_modified(bool commit, const QString& name = {});
    void on_commit();

private:
    void drag_tangent(QPointF& dragged, QPointF& other, MoveHandle& dragged_handle, MoveHandle& other_handle,
                      QPointF p, Qt::KeyboardModifiers mods);
    void drag_preserve_angle(QPointF& dragged, QPointF& other, const QPointF& dest);

    MoveHandle pos_handle;
    MoveHandle tan_in_handle;
    MoveHandle tan_out_handle;
    int index_;
    math::bezier::Point point_;
    bool has_tan_in = true;
    bool has_tan_out = true;
    bool tan_in_visible = true;
    bool tan_out_visible = true;
    /// The handles stand as set_point() of the current point left them, with the vertex
    /// selected as then: setting the same point again has nothing to do.
    bool synced = false;
    bool synced_selected = false;
};

/**
 * The on-canvas editor of one animatable Bezier: a path's outline or an animated
 * position's motion path, with one PointItem per vertex and a set of selected vertices.
 */
class BezierItem : public TypedItem<65537, QGraphicsObject>
{
    Q_OBJECT

public:
    BezierItem(model::AnimatedProperty<math::bezier::Bezier>* property, QGraphicsItem* parent = nullptr);
    BezierItem(model::AnimatedProperty<QPointF>* position, model::VisualNode* node, QGraphicsItem* parent = nullptr);
    ~BezierItem() override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    const math::bezier::Bezier& bezier() const { return bezier_; }
    model::AnimatableBase* target_property() const;
    model::AnimatedProperty<math::bezier::Bezier>* target_bezier_property() const { return bezier_property; }
    model::AnimatedProperty<QPointF>* target_position_property() const { return position_property; }
    model::VisualNode* target_object() const { return node; }
    const std::set<int>& selected_indices() const { return selected; }
    PointItem* point_item(int index) const;

    void clear_selected_indices();
    void select_index(int index);
    void deselect_index(int index);
    void toggle_index(int index);
    void split_segment(int index, double factor);
    void set_type(int index, math::bezier::PointType type);

public Q_SLOTS:
    void update_bezier(const math::bezier::Bezier& bez);
    void set_bezier(const math::bezier::Bezier& bez, bool commit = true);
    void remove_point(int index);
    void make_first(int index);
    void on_dragged(int index, const math::bezier::Point& point, bool commit, const QString& name);
    void refresh_from_position_property();

private:
    void do_add_point(int index);
    void do_update(bool commit, const QString& name);
    /// Announces the new extent; the bounds and the outline are computed again when next asked.
    void bezier_changed();

    math::bezier::Bezier bezier_;
    mutable std::optional<QRectF> bounds;
    mutable std::optional<QPainterPath> outline;
    std::vector<std::unique_ptr<PointItem>> items;
    model::AnimatedProperty<math::bezier::Bezier>* bezier_property = nullptr;
    model::AnimatedProperty<QPointF>* position_property = nullptr;
    bool updating = false;
    model::VisualNode* node = nullptr;
    std::set<int> selected;
};

} // namespace orvanth::gui::graphics
