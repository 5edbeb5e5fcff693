#pragma once

#include <type_traits>

#include <QColor>
#include <QGradientStops>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <QVector2D>
#include <QByteArray>

#include "model/math/bezier/bezier.hpp"

namespace orvanth::model {

/// Type code and flag set of a property, read by every generic walk over properties.
struct PropertyTraits
{
    enum Type : quint32
    {
        Unknown = 0,
        Object = 1,
        ObjectReference = 2,
        Bool = 3,
        Int = 4,
        Float = 5,
        Point = 6,
        Color = 7,
        Size = 8,
        Scale = 9,
        String = 10,
        Enum = 11,
        Uuid = 12,
        Bezier = 13,
        Data = 14,
        Gradient = 15,
    };

    enum Flags : quint32
    {
        NoFlags = 0,
        List = 1,
        ReadOnly = 2,
        Animated = 4,
        Visual = 8,
        OptionList = 16,
        Percent = 32,
        Hidden = 64,
        /// Left out of saved files while its value is zero (an enum's first value, its default), so
        /// files from before the property stay as they were.
        OmittedAtDefault = 128,
    };

    quint32 type = Unknown;
    quint32 flags = NoFlags;

    constexpr PropertyTraits() = default;
    constexpr PropertyTraits(quint32 type, quint32 flags) : type(type), flags(flags) {}

    constexpr bool is_object() const { return type == Object; }
    constexpr bool has(Flags flag) const { return flags & flag; }

    /// Type in the low half, flags in the high half.
    constexpr quint64 as_number() const { return quint64(type) | (quint64(flags) << 32); }

    constexpr bool operator==(const PropertyTraits& o) const { return type == o.type && flags == o.flags; }
    constexpr bool operator!=(const PropertyTraits& o) const { return !(*this == o); }

    /// The type code that follows from a value type.
    template<class T>
    static constexpr Type get_type() noexcept
    {
        if constexpr ( std::is_same_v<T, bool> )
            return Bool;
        else if constexpr ( std::is_same_v<T, int> )
            return Int;
        else if constexpr ( std::is_same_v<T, float> )
            return Float;
        else if constexpr ( std::is_same_v<T, QPointF> )
            return Point;
        else if constexpr ( std::is_same_v<T, QColor> )
            return Color;
        else if constexpr ( std::is_same_v<T, QSizeF> )
            return Size;
        else if constexpr ( std::is_same_v<T, QVector2D> )
            return Scale;
        else if constexpr ( std::is_same_v<T, QString> )
            return String;
        else if constexpr ( std::is_enum_v<T> )
            return Enum;
        else if constexpr ( std::is_same_v<T, QUuid> )
            return Uuid;
        else if constexpr ( std::is_same_v<T, math::bezier::Bezier> )
            return Bezier;
        else if constexpr ( std::is_same_v<T, QByteArray> )
            return Data;
        else if constexpr ( std::is_same_v<T, QGradientStops> )
            return Gradient;
        else
            return Unknown;
    }

    template<class T>
    static constexpr PropertyTraits from_scalar(quint32 flags = NoFlags) noexcept
    {
        return {get_type<T>(), flags};
    }
};

} // namespace orvanth::model
