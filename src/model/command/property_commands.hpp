#pragma once

#include <QList>
#include <QVariant>

#include "model/command/base.hpp"

namespace orvanth::model {
class BaseProperty;
} // namespace orvanth::model

namespace orvanth::command {

/// Sets one property; a run of uncommitted edits of the same property is one undo step.
class SetPropertyValue : public MergeableCommand<SetPropertyValueId, SetPropertyValue>
{
public:
    SetPropertyValue(model::BaseProperty* prop, const QVariant& before, const QVariant& after,
                     bool commit, const QString& name = {});
    SetPropertyValue(model::BaseProperty* prop, const QVariant& after, bool commit);

    void undo() override;
    void redo() override;
    bool merge_with(const SetPropertyValue& other);

private:
    model::BaseProperty* prop;
    QVariant before;
    QVariant after;
};

/// Sets several properties in one step, in the order given (also when undoing).
class SetMultipleProperties : public MergeableCommand<SetMultiplePropertiesId, SetMultipleProperties>
{
public:
    SetMultipleProperties(const QString& name, const QList<model::BaseProperty*>& props,
                          const QVariantList& before, const QVariantList& after, bool commit);

    template<class... Args>
    SetMultipleProperties(const QString& name, bool commit, const QList<model::BaseProperty*>& props,
                          const Args&... values)
        : SetMultipleProperties(name, props, {}, QVariantList{QVariant::fromValue(values)...}, commit)
    {}

    void undo() override;
    void redo() override;
    bool merge_with(const SetMultipleProperties& other);

private:
    QList<model::BaseProperty*> props;
    QVariantList before;
    QVariantList after;
};

} // namespace orvanth::command
