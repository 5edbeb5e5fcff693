#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QPointer>

#include "gui/item_models/property_model_base.hpp"
#include "model/object.hpp"

namespace orvanth::gui::item_models {

/// The rows of a property model and the connections that keep them up to date.
class PropertyModelBase::Private
{
public:
    class Relay;

    struct Subtree
    {
        model::Object* object = nullptr;
        model::BaseProperty* prop = nullptr;
        quint64 parent = 0;
        std::vector<Subtree*> children;
        quint64 id = 0;
        model::VisualNode* visual_node = nullptr;
        /// Whether the visual node has a shape list to drop into, looked up once: the
        /// views ask the flags of every row again and again.
        bool holds_shapes = false;
        bool shows_referenced = false;
        int list_offset = 0;
        /// Where this row was last found among its siblings: checked before looking through
        /// them, as a layer's parent would be found among every layer of its composition.
        int row_hint = 0;
        /// The objects whose properties this row shows, so that nested references stop
        /// where they would show an object again inside itself.
        std::vector<model::Object*> shown;
    };

    /// Rows showing the properties of one object below reference rows, by property.
    using ReferencedRows = std::unordered_map<model::BaseProperty*, std::vector<quint64>>;

    explicit Private(PropertyModelBase* model);
    virtual ~Private();

    virtual void on_connect(model::Object* object, Subtree* subtree, bool insert_rows, ReferencedRows* referenced) = 0;
    /// A property of the object shown by the row @p id changed; it may have no row of its own.
    virtual void on_object_property_changed(quint64 /*id*/, const model::BaseProperty* /*prop*/) {}

    Subtree* node(quint64 id);
    void erase_node(quint64 id);
    Subtree* node_from_index(const QModelIndex& index);
    QModelIndex subtree_index(Subtree* subtree, int column = 0);
    /// The rows beside @p subtree: its parent's children, or the top-level rows.
    std::vector<Subtree*>& siblings(Subtree* subtree);

    Subtree* add_node(Subtree subtree);
    Subtree* do_add_node(Subtree subtree, Subtree* parent, int row);
    void add_object(model::Object* object, Subtree* parent, bool insert_rows, int row);
    Subtree* add_property(model::BaseProperty* prop, quint64 parent, bool insert_rows, ReferencedRows* referenced);
    void connect_recursive(Subtree* subtree, bool insert_rows);
    void connect_subobject(model::Object* object, Subtree* subtree, bool insert_rows);
    void disconnect_recursive(Subtree* subtree);
    void clean_subtree(Subtree* subtree);
    void on_delete_object(const QObject* object);
    void property_changed(const model::BaseProperty* prop, const QVariant& value);
    void on_property_changed(quint64 id, const QVariant& value);
    Subtree* visual_node_parent(Subtree* subtree);
    QModelIndex node_index(model::DocumentNode* node);

    QVariant data_name(Subtree* subtree, int role);
    QVariant data_value(Subtree* subtree, int role);
    static QVariant data_value(model::BaseProperty* prop, model::Object* object, int role);
    bool set_prop_data(Subtree* subtree, const QVariant& value, int role);
    static bool set_prop_data(model::BaseProperty* prop, const QVariant& value, int role);

    void clear();

    // The model's own notifications, which subclasses' parts reach through here.
    void begin_insert_rows(const QModelIndex& parent, int first, int last);
    void end_insert_rows();
    void begin_remove_rows(const QModelIndex& parent, int first, int last);
    void end_remove_rows();
    bool begin_move_rows(const QModelIndex& parent, int source, int destination);
    void end_move_rows();
    void emit_data_changed(const QModelIndex& cell, const QList<int>& roles = {});
    QModelIndex make_index(int row, int column, quint64 id) const;
    /**
     * The value cell of @p subtree to tell of now. During a change of time the change is held
     * back for the end of it (or, under rows no view shows, dropped) and nothing is returned.
     */
    QModelIndex value_cell_to_tell(Subtree* subtree);
    /// Tells of the value cells held back, before anything moves the rows.
    void tell_held_values();

    model::Document* document = nullptr;
    std::vector<Subtree*> roots;
    quint64 next_id = 1;
    /// Row ids are handed out in order from 1 and not reused before a reset: the row
    /// with id i sits at i - 1, and removed rows leave an empty slot (id 0). A deque
    /// keeps the rows in place as it grows.
    std::deque<Subtree> subtrees;
    // QHash keeps its entries in blocks: a reset of ~100k rows would otherwise
    // allocate and free a node per entry.
    /// Keyed as QObject, so that an object in the middle of its destruction can be found.
    QHash<const QObject*, quint64> objects;
    QHash<model::BaseProperty*, quint64> properties;
    std::unordered_map<model::Object*, ReferencedRows> referenced;
    /**
     * The value cells changed during a change of time, among the rows of one parent: told
     * as one range when a change comes for another parent, or at the end of the change of
     * time. A change of time moves a transform's values one after the other, and each
     * change told alone went through the proxy and every view on its own.
     */
    struct HeldValues
    {
        quint64 parent = 0;
        int first = -1;
        int last = -1;
        /// The parent's rows are not shown: nothing is told at the end.
        bool hidden = false;
    };
    HeldValues held_values;
    PropertyModelBase::RowsShown rows_shown;
    PropertyModelBase* model;
    /// The receiver of every connection the rows make.
    std::unique_ptr<Relay> relay;
};

/**
 * Receives the document's signals for the rows of one model content: a reset deletes
 * it, which drops all of its connections at once, instead of looking them up object
 * by object.
 */
class PropertyModelBase::Private::Relay : public QObject
{
public:
    explicit Relay(Private* d) : d(d) {}

    // The sender may be half destroyed already: it is only looked up, never used.
    void on_delete_object() { d->on_delete_object(sender()); }
    void property_changed(const model::BaseProperty* prop, const QVariant& value) { d->property_changed(prop, value); }

private:
    Private* d;
};

/// The keyframe state of an animatable property at the document's time, as the value
/// column colours it.
enum class KeyframeStatus
{
    NotAnimated = 0,
    Tween = 1,
    Key = 2,
    Mismatch = 3,
};

KeyframeStatus keyframe_status(const model::BaseProperty* prop);
QColor keyframe_status_color(KeyframeStatus status);

} // namespace orvanth::gui::item_models
