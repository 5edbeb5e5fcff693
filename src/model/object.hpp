#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QString>
#include <QVariant>

#include "model/animation/frame_time.hpp"
#include "model/property/property_layout.hpp"

class QUndoCommand;

namespace orvanth::model {

class BaseProperty;
class Document;

namespace detail {

/// The part of @p name after its last ':'; the whole name when it has none.
QString naked_type_name(QString name);
QString naked_type_name(const QMetaObject* meta);

} // namespace detail

/**
 * QObject base of every model class: owns named properties in declaration order,
 * knows its document, reports property changes and clones itself property by property.
 */
class Object : public QObject
{
    Q_OBJECT

public:
    explicit Object(Document* document);
    ~Object() override;

    virtual void assign_from(const Object* other);
    virtual QString object_name() const;
    virtual QString type_name_human() const;
    virtual void set_time(FrameTime time);
    virtual void stretch_time(double multiplier);

    BaseProperty* get_property(const QString& name);
    bool has(const QString& name) const;
    QVariant get(const QString& name) const;
    bool set(const QString& name, const QVariant& value);
    bool set_undoable(const QString& name, const QVariant& value);
    PropertyList properties() const;

    Document* document() const;
    /// Pushes on the document's undo stack, which runs the command at once.
    void push_command(QUndoCommand* command);
    FrameTime time() const;
    void transfer(Document* document);

    QString type_name() const;

    /// Copies this object's property values into @p destination, which must be of the same class.
    void clone_into(Object* destination) const;
    std::unique_ptr<Object> clone() const { return clone_impl(); }

Q_SIGNALS:
    void property_changed(const orvanth::model::BaseProperty* prop, const QVariant& value);
    void visual_property_changed(const orvanth::model::BaseProperty* prop, const QVariant& value);
    void removed();

protected:
    /// Runs on every change of a property, before the signals; its value is property->value().
    virtual void on_property_changed(const BaseProperty* property);
    virtual void on_transfer(Document* document);
    virtual std::unique_ptr<Object> clone_impl() const;
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class BaseProperty;
    void add_property(BaseProperty* property);
    void property_value_changed(const BaseProperty* property);

    class Private;
    std::unique_ptr<Private> const d;
};

} // namespace orvanth::model

/**
 * Declaration of a concrete model class: typed cloning and the factory registration flag.
 * The class must be listed where the factory registers the model types.
 */
#define ORVANTH_OBJECT(cls)                                                          \
public:                                                                             \
    std::unique_ptr<cls> clone_covariant() const                                    \
    {                                                                               \
        auto object = std::make_unique<cls>(this->document());                      \
        this->clone_into(object.get());                                             \
        return object;                                                              \
    }                                                                               \
    static bool _reg;                                                               \
protected:                                                                          \
    std::unique_ptr<::orvanth::model::Object> clone_impl() const override           \
    {                                                                               \
        return clone_covariant();                                                   \
    }                                                                               \
private:
