/*
 * Supplies small model objects for tests, which write down what the property system and the
 * painting code do to them, so that a test can compare plain text. Sample and Owner log their
 * property hooks and callbacks in the order they arrive, and User logs changes of the node it
 * refers to. Palette holds the nodes User may choose from, once a test has set the pointer between
 * them. PlacedGroup and PaintedModifier append their names to a list they do not own, so one list
 * given to several of them shows the paint order.
 */
#pragma once

#include <QStringList>

#include "model/document_node.hpp"
#include "model/object.hpp"
#include "model/property/object_list_property.hpp"
#include "model/property/property.hpp"
#include "model/property/reference_property.hpp"
#include "model/property/sub_object_property.hpp"
#include "model/shapes/group.hpp"
#include "model/shapes/modifier.hpp"

namespace orvanth::model::test {

/// A model object with one property of each plain kind, recording what it hears.
class Sample : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(Sample)

public:
    // No enumerator has the value 0, so a value-initialized Mode matches neither name.
    enum Mode
    {
        First = 1,
        Second = 2,
    };
    Q_ENUM(Mode)

    ORVANTH_PROPERTY(int, width, 512, &Sample::on_width_changed, &Sample::validate_width, PropertyTraits::Visual)
    ORVANTH_PROPERTY(float, fps, 60, {}, &Sample::validate_fps)
    ORVANTH_PROPERTY(QString, label, QString(), &Sample::on_label_changed)
    ORVANTH_PROPERTY(Mode, mode, First, {}, {}, PropertyTraits::Visual)
    ORVANTH_PROPERTY_RO(int, fixed, 3)
    ORVANTH_OPTION_PROPERTY(float, QList<int>, size, 32, {}, &Sample::size_options,
                            OptionListPropertyBase::AcceptsOtherValues)

public:
    explicit Sample(Document* document) : Object(document) {}

    // Hook and callback entries share this list, so their order shows which ran first. Changing
    // width from 512 to 600 is written as "callback 600 512" by the callback and "hook width" by
    // the hook.
    QStringList events;
    int label_calls = 0;
    QString label_seen;
    // Written before the verdict, so a refused value shows up here too: 29.97 arrives as 29 and
    // passes, while 0.5 arrives as 0 and is refused.
    int last_fps_seen = 0;

protected:
    void on_property_changed(const BaseProperty* prop) override
    {
        events.push_back("hook " + prop->name());
    }

private:
    void on_width_changed(int value, int old_value)
    {
        events.push_back(QString("callback %1 %2").arg(value).arg(old_value));
    }
    // Zero is accepted; -1 is the first value refused.
    bool validate_width(int value) const { return value >= 0; }
    // Takes int on purpose: a float validator bound to an int member truncates.
    bool validate_fps(int value)
    {
        last_fps_seen = value;
        return value > 0;
    }
    // Binds fewer parameters than the callback passes.
    void on_label_changed(const QString& value)
    {
        label_calls++;
        label_seen = value;
    }
    // The default of 32 is one of these; the property is declared to accept values outside the
    // list as well.
    QList<int> size_options() const { return {8, 16, 32}; }
};

/// A leaf node; its children are given by the test.
class Node : public DocumentNode
{
    Q_OBJECT
    ORVANTH_OBJECT(Node)

public:
    explicit Node(Document* document) : DocumentNode(document) {}

    QString type_name_human() const override { return tr("Test Node"); }
    QIcon tree_icon() const override { return {}; }
    QIcon instance_icon() const override { return {}; }
    int docnode_child_count() const override { return int(children.size()); }
    DocumentNode* docnode_child(int index) const override
    {
        // An index outside the vector, negative ones included, gives null instead of reading past
        // the end.
        return index >= 0 && index < int(children.size()) ? children[index] : nullptr;
    }
    int docnode_child_index(DocumentNode* child) const override
    {
        // Compares addresses and returns the first match, so a node listed twice reports its lower
        // index; an absent one gives -1.
        for ( int i = 0; i < int(children.size()); i++ )
            if ( children[i] == child )
                return i;
        return -1;
    }

    // Plain pointers that the vector does not delete: the test must keep the nodes alive for as
    // long as the tree is walked.
    std::vector<DocumentNode*> children;
};

/// A node owning a list of nodes, recording its hooks as text.
class Owner : public Node
{
    Q_OBJECT

public:
    explicit Owner(Document* document) : Node(document) {}

    // Declared before items, so it is built first and destroyed last, and a handler called by the
    // list finds it alive.
    QStringList log;
    ObjectListProperty<Node> items{
        this, "items",
        &Owner::after_insert, &Owner::after_remove, &Owner::before_insert,
        &Owner::before_remove, &Owner::before_move, &Owner::after_move
    };

    Node* add(const QString& name, int index = -1)
    {
        // The name is set before the insertion because after_insert logs it. Ownership moves into
        // the list, so the returned pointer is only borrowed from there.
        auto node = std::make_unique<Node>(document());
        node->name.set(name);
        return items.insert(std::move(node), index);
    }

    QStringList names() const
    {
        QStringList result;
        for ( const auto& item : items )
            result.push_back(item->name.get());
        return result;
    }

protected:
    void on_property_changed(const BaseProperty* prop) override
    {
        // Compares the address of the property, so a change of the node's own name leaves no
        // entry. The number logged is the length of the list at the time of the hook.
        if ( prop == &items )
            log.push_back(QString("changed %1").arg(prop->value().toList().size()));
    }

private:
    void after_insert(Node* node, int index) { log.push_back(QString("after_insert %1 %2").arg(node->name.get()).arg(index)); }
    void after_remove(Node* node, int index) { log.push_back(QString("after_remove %1 %2").arg(node->name.get()).arg(index)); }
    void before_insert(int index) { log.push_back(QString("before_insert %1").arg(index)); }
    void before_remove(int index) { log.push_back(QString("before_remove %1").arg(index)); }
    void before_move(int from, int to) { log.push_back(QString("before_move %1 %2").arg(from).arg(to)); }
    // Writes the name, then the old and the new index: moving "a" from 0 to 2 gives "after_move a
    // 0 2".
    void after_move(Node* node, int from, int to)
    {
        log.push_back(QString("after_move %1 %2 %3").arg(node->name.get()).arg(from).arg(to));
    }
};


/// An asset list: what leaves it is detached from its users, what enters is attached again.
class Palette : public Node
{
    Q_OBJECT

public:
    explicit Palette(Document* document) : Node(document) {}

    // Only entering and leaving are hooked, with handlers that bind just the node and leave out
    // the index that Owner's handlers take.
    ObjectListProperty<Node> values{this, "values", &Palette::on_added, &Palette::on_removed};

    int docnode_child_count() const override { return values.size(); }
    DocumentNode* docnode_child(int index) const override { return values[index]; }

private:
    void on_added(Node* node) { node->attach(); }
    void on_removed(Node* node) { node->detach(); }
};

/// Uses a node of a palette, like a fill uses a named colour.
class User : public Node
{
    Q_OBJECT
    ORVANTH_OBJECT(User)

    ORVANTH_PROPERTY_REFERENCE(Node, use, &User::valid_uses, &User::is_valid_use, &User::on_use_changed)
    ORVANTH_SUBOBJECT(Sample, settings)

public:
    explicit User(Document* document) : Node(document) {}

    // Set by the test and not owned. While it is null, valid_uses offers only null, yet
    // is_valid_use accepts every node that is not null.
    Palette* palette = nullptr;
    // Read by is_valid_use alone; the list from valid_uses does not depend on it.
    bool refuse_null = false;
    QStringList log;

private:
    std::vector<DocumentNode*> valid_uses() const
    {
        return palette ? palette->values.valid_reference_values(true) : std::vector<DocumentNode*>{nullptr};
    }
    bool is_valid_use(DocumentNode* node) const
    {
        // Null is settled here, before the palette is looked at, so refuse_null decides it with or
        // without a palette.
        if ( !node )
            return !refuse_null;
        return !palette || palette->values.is_valid_reference_value(node, false);
    }
    void on_use_changed(Node* new_use, Node* old_use)
    {
        // The new node comes first. Going from nothing to a node named "red" logs "changed red
        // null".
        log.push_back(QString("changed %1 %2").arg(new_use ? new_use->name.get() : "null",
                                                   old_use ? old_use->name.get() : "null"));
    }
};

/// A group with a fixed local transform and an optional group parent, recording its painting.
class PlacedGroup : public Group
{
    Q_OBJECT

public:
    explicit PlacedGroup(Document* document, QStringList* paint_log = nullptr)
        : Group(document), paint_log(paint_log) {}

    QTransform local = {};
    VisualNode* group_parent = nullptr;

    QTransform local_transform_matrix(FrameTime) const override { return local; }
    VisualNode* docnode_group_parent() const override { return group_parent; }

protected:
    void on_paint(QPainter*, FrameTime, PaintMode, Modifier*) const override
    {
        // The log is optional here, so a group used only for its transform needs none.
        if ( paint_log )
            paint_log->push_back(name.get());
    }

private:
    // A pointer, which lets the const on_paint append to the list. The list must outlive the
    // group.
    QStringList* paint_log;
};

/// A modifier that records its painting.
class PaintedModifier : public Modifier
{
    Q_OBJECT

public:
    PaintedModifier(Document* document, QStringList* paint_log) : Modifier(document), paint_log(paint_log) {}

    QString type_name_human() const override { return "Modifier"; }
    QIcon tree_icon() const override { return {}; }

protected:
    // Appends without checking the pointer, so unlike PlacedGroup this type must be given a list.
    void on_paint(QPainter*, FrameTime, PaintMode, Modifier*) const override { paint_log->push_back(name.get()); }

private:
    QStringList* paint_log;
};

} // namespace orvanth::model::test
