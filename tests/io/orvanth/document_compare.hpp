#pragma once

// Property-by-property comparison of two model trees, for round trips: objects
// by their properties, references by the uuid of their target, animated
// properties by their keyframes.

#include <gtest/gtest.h>

#include <QString>

#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/document_node.hpp"
#include "model/object.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::test {

inline void expect_same_object(model::Object* expected, model::Object* actual, const QString& where);

inline void expect_same_property(model::BaseProperty* expected, model::BaseProperty* actual, const QString& where)
{
    using model::PropertyTraits;
    const PropertyTraits traits = expected->traits();
    ASSERT_EQ(traits, actual->traits()) << where.toStdString();

    if ( traits.has(PropertyTraits::List) && traits.type == PropertyTraits::Object )
    {
        const QVariantList left = expected->value().toList();
        const QVariantList right = actual->value().toList();
        ASSERT_EQ(left.size(), right.size()) << where.toStdString();
        for ( int i = 0; i < left.size(); i++ )
            expect_same_object(left[i].value<model::Object*>(), right[i].value<model::Object*>(),
                               where + QStringLiteral("[%1]").arg(i));
        return;
    }

    if ( traits.type == PropertyTraits::Object )
    {
        expect_same_object(expected->value().value<model::Object*>(), actual->value().value<model::Object*>(), where);
        return;
    }

    if ( traits.type == PropertyTraits::ObjectReference )
    {
        auto left = qobject_cast<model::DocumentNode*>(expected->value().value<model::Object*>());
        auto right = qobject_cast<model::DocumentNode*>(actual->value().value<model::Object*>());
        ASSERT_EQ(left == nullptr, right == nullptr) << where.toStdString();
        if ( left )
        {
            EXPECT_EQ(left->uuid.get(), right->uuid.get()) << where.toStdString();
        }
        return;
    }

    if ( traits.has(PropertyTraits::Animated) )
    {
        auto left = static_cast<model::AnimatableBase*>(expected);
        auto right = static_cast<model::AnimatableBase*>(actual);
        ASSERT_EQ(left->keyframe_count(), right->keyframe_count()) << where.toStdString();
        for ( int i = 0; i < left->keyframe_count(); i++ )
        {
            const model::KeyframeBase* a = left->keyframe(i);
            const model::KeyframeBase* b = right->keyframe(i);
            const std::string at = QStringLiteral("%1 keyframe %2").arg(where).arg(i).toStdString();
            EXPECT_EQ(a->time(), b->time()) << at;
            EXPECT_EQ(a->value(), b->value()) << at;
            EXPECT_EQ(a->transition().hold(), b->transition().hold()) << at;
            if ( !a->transition().hold() )
            {
                EXPECT_EQ(a->transition().before(), b->transition().before()) << at;
                EXPECT_EQ(a->transition().after(), b->transition().after()) << at;
            }
            if ( traits.type == PropertyTraits::Point )
            {
                EXPECT_EQ(static_cast<const model::Keyframe<QPointF>*>(a)->point(),
                          static_cast<const model::Keyframe<QPointF>*>(b)->point()) << at;
            }
        }
    }

    EXPECT_EQ(expected->value(), actual->value()) << where.toStdString();
}

inline void expect_same_object(model::Object* expected, model::Object* actual, const QString& where)
{
    ASSERT_EQ(expected == nullptr, actual == nullptr) << where.toStdString();
    if ( !expected )
        return;
    ASSERT_EQ(expected->type_name(), actual->type_name()) << where.toStdString();
    ASSERT_EQ(expected->properties().size(), actual->properties().size()) << where.toStdString();
    for ( std::size_t i = 0; i < expected->properties().size(); i++ )
    {
        model::BaseProperty* property = expected->properties()[i];
        expect_same_property(property, actual->properties()[i],
                             where + QLatin1Char('.') + property->name());
    }
}

} // namespace orvanth::test
