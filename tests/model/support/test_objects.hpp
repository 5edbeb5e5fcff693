#pragma once

#include <QStringList>

#include "model/document_node.hpp"
#include "model/object.hpp"
#include "model/property/property.hpp"

namespace orvanth::model::test {

/// A model object with one property of each plain kind, recording what it hears.
class Sample : public Object
{
    Q_OBJECT
    ORVANTH_OBJECT(Sample)

public:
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

    QStringList events;
    int label_calls = 0;
    QString label_seen;
    int last_fps_seen = 0;

protected:
    void on_property_changed(const BaseProperty* prop, const QVariant&) override
    {
        events.push_back("hook " + prop->name());
    }

private:
    void on_width_changed(int value, int old_value)
    {
        events.push_back(QString("callback %1 %2").arg(value).arg(old_value));
    }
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
        return index >= 0 && index < int(children.size()) ? children[index] : nullptr;
    }
    int docnode_child_index(DocumentNode* child) const override
    {
        for ( int i = 0; i < int(children.size()); i++ )
            if ( children[i] == child )
                return i;
        return -1;
    }

    std::vector<DocumentNode*> children;
};

} // namespace orvanth::model::test
