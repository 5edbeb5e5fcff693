/*
 * Walks an expected and an actual tree in step and appends one line of text per mismatch to a list
 * that all the helpers share. object_differences() pairs properties by position and passes each
 * pair to property_differences(), which calls back into object_differences() for owned objects and
 * goes to keyframe_differences() for animated properties. The path grows on the way down, by
 * ".name" for a property and "[i]" for a list item. A mismatch in shape, such as a lost object or
 * another item count, ends only that branch, so its siblings are still compared.
 */
#pragma once

// Property-by-property comparison of two model trees, for round trips: objects
// by their properties, references by the uuid of their target, animated
// properties by their keyframes. Every difference is listed with the path of
// the property where it was found.

#include <gtest/gtest.h>

#include <QColor>
#include <QDebug>
#include <QGradientStops>
#include <QString>
#include <QStringList>

#include "model/animation/animatable_base.hpp"
#include "model/animation/keyframe.hpp"
#include "model/assets/assets.hpp"
#include "model/document.hpp"
#include "model/document_node.hpp"
#include "model/object.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::test {

namespace detail {

// T needs a QDebug stream operator, so each type given to compare_values() needs one too.
template<class T>
QString debug_text(const T& value)
{
    QString text;
    // The temporary QDebug writes into text and is destroyed at the end of this statement, so the
    // text is complete before it is returned.
    QDebug(&text).nospace() << value;
    return text;
}

// Used for types other than QVariant. For two QVariants the plain overload below is preferred,
// because a non-template function wins over an equally good template.
template<class T>
bool same_value(const T& expected, const T& actual)
{
    return expected == actual;
}

/// Colours by what they hold: a colour given in HSL (SVG's hsl()) is saved by its
/// red, green and blue and comes back in that form, the same colour.
inline bool same_color(const QColor& left, const QColor& right)
{
    // Two invalid colours count as the same, and a valid one never equals an invalid one. rgba64()
    // compares 16 bits per channel, alpha included, whatever form the colour was given in.
    return left.isValid() == right.isValid() && (!left.isValid() || left.rgba64() == right.rgba64());
}

inline bool same_value(const QVariant& expected, const QVariant& actual)
{
    // Checked first because QVariant's own comparison converts between numeric types: an int 1 and
    // a double 1.0 would pass as equal, although the property had changed its type.
    if ( expected.metaType() != actual.metaType() )
        return false;
    if ( expected.metaType().id() == QMetaType::QColor )
        return same_color(expected.value<QColor>(), actual.value<QColor>());
    // Stops are compared one by one because the list's own equality would use QColor's, which
    // tells an HSL colour from the same colour in RGB. Offsets must match exactly.
    if ( expected.metaType() == QMetaType::fromType<QGradientStops>() )
    {
        const QGradientStops left = expected.value<QGradientStops>();
        const QGradientStops right = actual.value<QGradientStops>();
        if ( left.size() != right.size() )
            return false;
        for ( int i = 0; i < left.size(); i++ )
            if ( left[i].first != right[i].first || !same_color(left[i].second, right[i].second) )
                return false;
        return true;
    }
    return expected == actual;
}

template<class T>
void compare_values(const T& expected, const T& actual, const QString& where, QStringList& out)
{
    // The call to arg() with three strings fills all the places in one pass, so a "%1" inside a
    // printed value is left alone.
    if ( !same_value(expected, actual) )
        out.push_back(QStringLiteral("%1: %2 became %3").arg(where, debug_text(expected), debug_text(actual)));
}

// Declared ahead because property_differences() and object_differences() call each other.
inline void object_differences(model::Object* expected, model::Object* actual, const QString& where, QStringList& out);

// The flag point says that both sides hold Keyframe<QPointF>. The caller derives it from the
// property's traits, and the casts below depend on it.
inline void keyframe_differences(model::AnimatableBase* expected, model::AnimatableBase* actual, bool point,
                                 const QString& where, QStringList& out)
{
    if ( expected->keyframe_count() != actual->keyframe_count() )
    {
        out.push_back(QStringLiteral("%1: %2 keyframes became %3")
                          .arg(where).arg(expected->keyframe_count()).arg(actual->keyframe_count()));
        // With different counts the indices no longer pair up, and the loop could read past the
        // shorter side.
        return;
    }
    for ( int i = 0; i < expected->keyframe_count(); i++ )
    {
        const model::KeyframeBase* a = expected->keyframe(i);
        const model::KeyframeBase* b = actual->keyframe(i);
        const QString at = QStringLiteral("%1 keyframe %2").arg(where).arg(i);
        compare_values(a->time(), b->time(), at + QStringLiteral(" time"), out);
        compare_values(a->value(), b->value(), at + QStringLiteral(" value"), out);
        compare_values(a->transition().hold(), b->transition().hold(), at + QStringLiteral(" hold"), out);
        // A hold is saved without easing handles, so its handles cannot come back and are not
        // compared. If only one side is a hold, the line above has already reported it.
        if ( !a->transition().hold() )
        {
            compare_values(a->transition().before(), b->transition().before(), at + QStringLiteral(" before"), out);
            compare_values(a->transition().after(), b->transition().after(), at + QStringLiteral(" after"), out);
        }
        if ( point )
        {
            // An unchecked cast: it is valid only for point properties, which is why point guards
            // it.
            const auto& left = static_cast<const model::Keyframe<QPointF>*>(a)->point();
            const auto& right = static_cast<const model::Keyframe<QPointF>*>(b)->point();
            compare_values(left.tan_in, right.tan_in, at + QStringLiteral(" tan_in"), out);
            compare_values(left.tan_out, right.tan_out, at + QStringLiteral(" tan_out"), out);
            // The enum is compared as a number, which debug_text() can print.
            compare_values(int(left.type), int(right.type), at + QStringLiteral(" point type"), out);
        }
    }
}

inline void property_differences(model::BaseProperty* expected, model::BaseProperty* actual, const QString& where,
                                 QStringList& out)
{
    using model::PropertyTraits;
    // From here on the branch is chosen by the expected side alone. Equal traits are what make it
    // right for the actual side too, including the static casts to AnimatableBase.
    const PropertyTraits traits = expected->traits();
    if ( !(traits == actual->traits()) )
    {
        out.push_back(where + QStringLiteral(": the property kinds differ"));
        return;
    }

    // Only lists of objects are entered item by item. A list of plain values falls through to the
    // whole-value comparison at the end.
    if ( traits.has(PropertyTraits::List) && traits.type == PropertyTraits::Object )
    {
        const QVariantList left = expected->value().toList();
        const QVariantList right = actual->value().toList();
        if ( left.size() != right.size() )
        {
            out.push_back(QStringLiteral("%1: %2 items became %3").arg(where).arg(left.size()).arg(right.size()));
            return;
        }
        for ( int i = 0; i < left.size(); i++ )
            object_differences(left[i].value<model::Object*>(), right[i].value<model::Object*>(),
                               where + QStringLiteral("[%1]").arg(i), out);
        return;
    }

    if ( traits.type == PropertyTraits::Object )
    {
        object_differences(expected->value().value<model::Object*>(), actual->value().value<model::Object*>(), where,
                           out);
        return;
    }

    // Only the uuid is compared and the target is not entered, so references that lead back up the
    // tree cannot make the walk run forever.
    if ( traits.type == PropertyTraits::ObjectReference )
    {
        // The cast gives null both for an unset reference and for a target that is not a
        // DocumentNode. Two nulls are reported as no difference.
        auto left = qobject_cast<model::DocumentNode*>(expected->value().value<model::Object*>());
        auto right = qobject_cast<model::DocumentNode*>(actual->value().value<model::Object*>());
        if ( (left == nullptr) != (right == nullptr) )
            out.push_back(where + (left ? QStringLiteral(": the reference was lost")
                                        : QStringLiteral(": a reference appeared")));
        else if ( left )
            compare_values(left->uuid.get(), right->uuid.get(), where, out);
        return;
    }

    // There is no return after this: the current value of an animated property is compared below
    // as well as its keyframes.
    if ( traits.has(PropertyTraits::Animated) )
        keyframe_differences(static_cast<model::AnimatableBase*>(expected), static_cast<model::AnimatableBase*>(actual),
                             traits.type == PropertyTraits::Point, where, out);

    compare_values(expected->value(), actual->value(), where, out);
}

inline void object_differences(model::Object* expected, model::Object* actual, const QString& where, QStringList& out)
{
    // Exactly one null is a difference; two nulls are alike and end the walk at the next check.
    if ( (expected == nullptr) != (actual == nullptr) )
    {
        out.push_back(where + (expected ? QStringLiteral(": the object was lost") : QStringLiteral(": an object appeared")));
        return;
    }
    if ( !expected )
        return;
    // Properties are paired by index, which means something only when both objects have the same
    // type.
    if ( expected->type_name() != actual->type_name() )
    {
        out.push_back(QStringLiteral("%1: %2 became %3").arg(where, expected->type_name(), actual->type_name()));
        return;
    }
    const auto& left = expected->properties();
    const auto& right = actual->properties();
    if ( left.size() != right.size() )
    {
        out.push_back(where + QStringLiteral(": the property lists differ"));
        return;
    }
    // The path takes the expected side's name: "assets" with a property "images" becomes
    // "assets.images".
    for ( std::size_t i = 0; i < left.size(); i++ )
        property_differences(left[i], right[i], where + QLatin1Char('.') + left[i]->name(), out);
}

} // namespace detail

/// Every difference between the two trees, as "path: what changed"; empty when alike.
inline QStringList model_differences(model::Object* expected, model::Object* actual, const QString& where)
{
    QStringList out;
    detail::object_differences(expected, actual, where, out);
    return out;
}

/// The asset trees and what the document keeps beside them.
inline QStringList document_differences(model::Document* expected, model::Document* actual)
{
    QStringList out;
    // Metadata and info belong to the document and not to the asset tree, so the object walk would
    // never reach them.
    detail::compare_values(expected->metadata(), actual->metadata(), QStringLiteral("metadata"), out);
    detail::compare_values(expected->info().author, actual->info().author, QStringLiteral("author"), out);
    detail::compare_values(expected->info().description, actual->info().description, QStringLiteral("description"), out);
    detail::compare_values(expected->info().keywords, actual->info().keywords, QStringLiteral("keywords"), out);
    detail::object_differences(expected->assets(), actual->assets(), QStringLiteral("assets"), out);
    return out;
}

// Reports all differences in one non-fatal failure, so the calling test goes on to its remaining
// checks.
inline void expect_same_object(model::Object* expected, model::Object* actual, const QString& where)
{
    const QStringList differences = model_differences(expected, actual, where);
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QLatin1Char('\n')).toStdString();
}

} // namespace orvanth::test
