#pragma once

#include <vector>

#include <QGraphicsObject>

#include "gui/item_models/property_model_base.hpp"

namespace orvanth::model {
class BaseProperty;
class Object;
} // namespace orvanth::model

namespace orvanth::gui::timeline {

/// Whether rows write their class, id and name over themselves.
extern bool enable_debug;

/**
 * One row of the timeline, nested like the property tree: collapsing a row hides its
 * descendants and moves the rows below it up. The origin is the top left of the row.
 * Its bounds take in the rows shown below it and whatever its items draw beyond the
 * range, so that a repaint passes over every line outside the repainted area with all
 * that lies below it: a change of time repaints a strip across a thousand lines.
 */
class LineItem : public QGraphicsObject
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 1
    };

    LineItem(quintptr id, model::Object* object, int time_start, int time_end, int height);

    model::Object* object() const { return object_; }
    quintptr id() const { return id_; }
    int row_height() const { return height; }
    int row_count() const { return int(rows.size()); }
    int visible_rows() const { return visible_rows_; }
    int visible_height() const { return visible_rows_ * height; }
    bool is_expanded() const { return expanded; }
    LineItem* parent_line() const;
    LineItem* row(int index) const;

    virtual item_models::PropertyModelBase::Item property_item() const;

    QRectF boundingRect() const override;
    /// The row of this line alone, over the time range.
    QRectF row_rect() const;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return Type; }

    void set_time_start(int time);
    void set_time_end(int time);

    void add_row(LineItem* row, int index);
    void remove_rows(int first, int last);
    void move_row(int from, int to);
    /// Deletes every row without telling anyone; for a full rebuild.
    void raw_clear();
    void expand();
    void collapse();
    void set_expanded(bool expanded);
    void adjust_row_vis(int delta, bool propagate);
    void propagate_row_vis(int delta);
    void emit_removed();
    void click_selected(bool selected, bool replace_selection);

    /**
     * Holds back the placing of the rows below this line (the timeline's root line)
     * until `place_pending_rows`: rows inserted or removed one by one then cost one
     * placement of each changed line instead of one per change. Row counts stay current.
     */
    void set_defer_placement(bool defer);
    /// Places the rows of every line below this one whose rows changed while held back.
    void place_pending_rows();
    /// Whether some line at or below this one waits for its rows to be placed.
    bool placement_pending() const { return rows_unplaced || unplaced_below; }

Q_SIGNALS:
    void removed(quintptr id);
    void clicked(quintptr id, bool selected, bool replace_selection);
    /// A line that holds back placement got its first line waiting for it.
    void placement_deferred();

protected:
    virtual void on_set_time_start(int) {}
    virtual void on_set_time_end(int) {}

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

    int time_start;
    int time_end;

private:
    /// Places the rows now, or marks them for later when a line above holds placement back.
    void place_rows();
    void place_rows_now();
    /// Gives the bounds the rows shown now: only when they are placed, with every line above.
    void fit_bounds();

    int height;
    model::Object* object_;
    std::vector<LineItem*> rows;
    int visible_rows_ = 1;
    /// The rows the bounds take in: never fewer than are shown where they are placed.
    int bounded_rows_ = 1;
    quintptr id_;
    bool expanded = false;
    bool defer_placement = false;
    /// The rows of this line wait for their places.
    bool rows_unplaced = false;
    /// Some line below this one waits for its rows to be placed.
    bool unplaced_below = false;
};

/// A row for an object shown without a property of its own.
class ObjectLineItem : public LineItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 2
    };

    using LineItem::LineItem;

    item_models::PropertyModelBase::Item property_item() const override { return {object(), nullptr}; }
    int type() const override { return Type; }
};

/// A row standing for one property of its object.
class PropertyHolderLineItem : public LineItem
{
    Q_OBJECT

public:
    PropertyHolderLineItem(quintptr id, model::Object* object, model::BaseProperty* property, int time_start,
                           int time_end, int height)
        : LineItem(id, object, time_start, time_end, height), property_(property)
    {}

    item_models::PropertyModelBase::Item property_item() const override { return {object(), property_}; }

private:
    model::BaseProperty* property_;
};

/// A row for a property that cannot be animated.
class PropertyLineItem : public PropertyHolderLineItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 4
    };

    using PropertyHolderLineItem::PropertyHolderLineItem;

    int type() const override { return Type; }
};

/// A row for a list of child objects.
class ObjectListLineItem : public PropertyHolderLineItem
{
    Q_OBJECT

public:
    enum
    {
        Type = UserType + 5
    };

    using PropertyHolderLineItem::PropertyHolderLineItem;

    int type() const override { return Type; }
};

} // namespace orvanth::gui::timeline
