#pragma once

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include <QGradientStops>
#include <QSizeF>
#include <QVector2D>

#include <memory>

#include "io/aep/aep_messages.hpp"
#include "io/aep/numbers.hpp"
#include "io/aep/property.hpp"
#include "io/base.hpp"
#include "model/animation/animated_property.hpp"
#include "model/animation/keyframe_transition.hpp"
#include "model/math/bezier/bezier.hpp"
#include "model/property/property.hpp"
#include "model/shapes/fill.hpp"
#include "model/shapes/modifiers/trim.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/stroke.hpp"
#include "model/assets/gradient.hpp"
#include "model/document.hpp"
#include "model/object.hpp"

namespace orvanth::io::aep {

/// A value a converter cannot take: not finite, or of another kind.
struct InvalidValue
{
};

/// An enumeration number with no enumerator: the target keeps what it had.
struct UnknownEnumValue
{
    double value;
};

/// The number of a value, refusing what is not finite.
inline double finite_number(const PropertyValue& value)
{
    const double number = std::get<double>(value.value);
    if ( !std::isfinite(number) )
        throw InvalidValue{};
    return number;
}

/// Truncated and clamped into an int.
inline int truncated(const PropertyValue& value)
{
    return clamped_int(finite_number(value));
}

template<class T>
struct DefaultConverter;

template<>
struct DefaultConverter<float>
{
    float operator()(const PropertyValue& value) const
    {
        const double number = finite_number(value);
        return float(std::clamp(number, double(std::numeric_limits<float>::lowest()), double(std::numeric_limits<float>::max())));
    }
};

template<>
struct DefaultConverter<int>
{
    int operator()(const PropertyValue& value) const { return truncated(value); }
};

template<>
struct DefaultConverter<QColor>
{
    QColor operator()(const PropertyValue& value) const { return std::get<QColor>(value.value); }
};

inline QPointF point_of(const PropertyValue& value)
{
    if ( value.type() == PropertyValue::Vector3D )
    {
        const QVector3D& v = std::get<QVector3D>(value.value);
        return QPointF(v.x(), v.y());
    }
    return std::get<QPointF>(value.value);
}

template<>
struct DefaultConverter<QPointF>
{
    QPointF operator()(const PropertyValue& value) const { return point_of(value); }
};

template<>
struct DefaultConverter<QSizeF>
{
    QSizeF operator()(const PropertyValue& value) const
    {
        const QPointF p = point_of(value);
        return QSizeF(p.x(), p.y());
    }
};

template<>
struct DefaultConverter<math::bezier::Bezier>
{
    math::bezier::Bezier operator()(const PropertyValue& value) const;
};

template<>
struct DefaultConverter<QGradientStops>
{
    QGradientStops operator()(const PropertyValue& value) const
    {
        return std::get<Gradient>(value.value).to_qt();
    }
};

template<int divisor, class T>
struct convert_divide;

template<int divisor>
struct convert_divide<divisor, double>
{
    double operator()(const PropertyValue& value) const { return finite_number(value) / divisor; }
};

template<int divisor>
struct convert_divide<divisor, QVector2D>
{
    QVector2D operator()(const PropertyValue& value) const
    {
        const QPointF p = point_of(value);
        return QVector2D(float(p.x() / divisor), float(p.y() / divisor));
    }
};

/// Shape direction 3 draws the path the other way.
struct convert_shape_reverse
{
    bool operator()(const PropertyValue& value) const { return truncated(value) == 3; }
};

template<class E>
struct convert_enum;

template<>
struct convert_enum<model::Fill::Rule>
{
    model::Fill::Rule operator()(const PropertyValue& value) const
    {
        return truncated(value) == 2 ? model::Fill::EvenOdd : model::Fill::NonZero;
    }
};

template<>
struct convert_enum<model::Stroke::Cap>
{
    model::Stroke::Cap operator()(const PropertyValue& value) const
    {
        switch ( truncated(value) )
        {
            case 2: return model::Stroke::RoundCap;
            case 3: return model::Stroke::SquareCap;
            default: return model::Stroke::ButtCap;
        }
    }
};

template<>
struct convert_enum<model::Stroke::Join>
{
    model::Stroke::Join operator()(const PropertyValue& value) const
    {
        switch ( truncated(value) )
        {
            case 2: return model::Stroke::RoundJoin;
            case 3: return model::Stroke::BevelJoin;
            default: return model::Stroke::MiterJoin;
        }
    }
};

/// Enumerations whose file numbers are the model's own, within a known range.
template<class E, int first, int last>
struct convert_enum_range
{
    E operator()(const PropertyValue& value) const
    {
        const int number = truncated(value);
        if ( number < first || number > last )
            throw UnknownEnumValue{finite_number(value)};
        return E(number);
    }
};

template<>
struct convert_enum<model::PolyStar::StarType> : convert_enum_range<model::PolyStar::StarType, 1, 2> {};
template<>
struct convert_enum<model::Trim::MultipleShapes> : convert_enum_range<model::Trim::MultipleShapes, 1, 2> {};
template<>
struct convert_enum<model::ZigZag::Style> : convert_enum_range<model::ZigZag::Style, 1, 2> {};
template<>
struct convert_enum<model::Gradient::GradientType> : convert_enum_range<model::Gradient::GradientType, 1, 3> {};

/// The easing of the segment from @p keyframe to @p next.
model::KeyframeTransition keyframe_transition(const Property& property, const Keyframe& keyframe, const Keyframe& next);

/// Sets a position keyframe's motion path node from the record's relative tangents.
void set_motion_node(model::Keyframe<QPointF>* target, const QPointF& position, const Keyframe& keyframe);

namespace detail {

void report_invalid(ImportExport* ie, const QString& name);
void report_not_property(ImportExport* ie, const QString& name);
void report_unknown_enum(ImportExport* ie, const QString& name, double value);
void report_missing_value(ImportExport* ie, const QString& name);

template<class T>
struct is_animated : std::false_type {};
template<class T>
struct is_animated<model::detail::AnimatedProperty<T>> : std::true_type {};

/// Runs one conversion step, turning a refused value into its message; false ends the property.
template<class Func>
bool guarded(ImportExport* ie, const QString& name, Func&& func)
{
    try
    {
        func();
        return true;
    }
    catch ( const std::bad_variant_access& )
    {
        report_invalid(ie, name);
    }
    catch ( const InvalidValue& )
    {
        report_invalid(ie, name);
    }
    catch ( const UnknownEnumValue& unknown )
    {
        report_unknown_enum(ie, name, unknown.value);
    }
    return false;
}

} // namespace detail

/**
 * Copies an After Effects property into an animated model property: its static value,
 * or its keyframes with their easing (and, for positions, their motion path handles).
 * @p scale multiplies every value of a point target (the anchor of an asset layer).
 */
template<class T, class Converter>
void load_property_check(ImportExport* ie, model::detail::AnimatedProperty<T>& target, const PropertyBase& node,
                         const QString& name, const Converter& converter, const QPointF* scale = nullptr)
{
    if ( node.class_type() != PropertyBase::Property )
    {
        detail::report_not_property(ie, name);
        return;
    }
    const auto& property = static_cast<const Property&>(node);
    auto convert = [&](const PropertyValue& value) {
        T converted = T(converter(value));
        if constexpr ( std::is_same_v<T, QPointF> )
            if ( scale )
                converted = QPointF(converted.x() * scale->x(), converted.y() * scale->y());
        return converted;
    };

    if ( !property.animated && !property.value.is_null() )
    {
        detail::guarded(ie, name, [&] { target.set_value(QVariant::fromValue(convert(property.value))); });
        return;
    }

    const std::size_t count = property.keyframes.size();
    for ( std::size_t i = 0; i < count; i++ )
    {
        const Keyframe& keyframe = property.keyframes[i];
        const bool ok = detail::guarded(ie, name, [&] {
            const T value = convert(keyframe.value);
            auto* model_keyframe = target.set_keyframe(keyframe.time, QVariant::fromValue(value), nullptr, false);
            if ( !model_keyframe )
                return;
            if constexpr ( std::is_same_v<T, QPointF> )
                set_motion_node(model_keyframe, model_keyframe->get(), keyframe);
            if ( keyframe.transition_type == 1 )
                model_keyframe->set_transition(model::KeyframeTransition(model::KeyframeTransition::Linear));
            else if ( keyframe.transition_type == 3 )
                model_keyframe->set_transition(model::KeyframeTransition(model::KeyframeTransition::Hold));
            else if ( i + 1 < count )
                model_keyframe->set_transition(keyframe_transition(property, keyframe, property.keyframes[i + 1]));
        });
        if ( !ok )
            return;
    }
}

/// Copies an After Effects property into a static model property: its value, or the
/// value of its first keyframe.
template<class T, class Converter>
void load_property_check(ImportExport* ie, model::Property<T>& target, const PropertyBase& node,
                         const QString& name, const Converter& converter)
{
    if ( node.class_type() != PropertyBase::Property )
    {
        detail::report_not_property(ie, name);
        return;
    }
    const auto& property = static_cast<const Property&>(node);
    const PropertyValue* value = nullptr;
    if ( !property.value.is_null() )
        value = &property.value;
    else if ( !property.keyframes.empty() && !property.keyframes.front().value.is_null() )
        value = &property.keyframes.front().value;
    if ( !value )
    {
        detail::report_missing_value(ie, name);
        return;
    }
    detail::guarded(ie, name, [&] { target.set(T(converter(*value))); });
}

/// Two unbounded float properties of a throwaway document, to load values the model
/// keeps elsewhere (separate position axes, gradient highlights) before joining them:
/// a model property needs an owning object, and an object a document.
struct ScratchFloats
{
    ScratchFloats();
    ~ScratchFloats();

    std::unique_ptr<model::Document> document;
    std::unique_ptr<model::Object> object;
    std::unique_ptr<model::AnimatedProperty<float>> first;
    std::unique_ptr<model::AnimatedProperty<float>> second;
};

/// Loads the separated position component @p index; false when it was not loaded.
bool load_position_component(ImportExport* ie, const PropertyGroup& group, int index,
                             model::detail::AnimatedProperty<float>& target, bool force);

} // namespace orvanth::io::aep
