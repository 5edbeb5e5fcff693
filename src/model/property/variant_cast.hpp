#pragma once

#include <optional>
#include <type_traits>

#include <QGradientStops>
#include <QMetaEnum>
#include <QMetaType>
#include <QVariant>

namespace orvanth::model::detail {

/// Whether @p value names an enumerator of the registered enumeration T.
template<class T>
bool enum_value_known(int value)
{
    if constexpr ( QtPrivate::IsQEnumHelper<T>::Value )
    {
        QMetaEnum meta = QMetaEnum::fromType<T>();
        if ( meta.isFlag() )
            return true;
        return meta.valueToKey(value) != nullptr;
    }
    else
    {
        return true;
    }
}

/// Converts through Qt's meta-type conversions; empty when there is none or it fails.
template<class T>
std::optional<T> variant_cast(const QVariant& value)
{
    const QMetaType target = QMetaType::fromType<T>();
    if ( !value.canConvert(target) )
        return {};

    QVariant converted = value;
    if ( !converted.convert(target) )
        return {};

    // Qt turns any integer into an enumeration; a value outside it would be stored
    // and written back to files as garbage. Check it as an integer first: an enum
    // object may not hold a value outside its enumerators.
    if constexpr ( std::is_enum_v<T> )
    {
        const int number = converted.toInt();
        if ( !enum_value_known<T>(number) )
            return {};
        return static_cast<T>(number);
    }
    else
    {
        return converted.value<T>();
    }
}

/// Gradient stops also come from scripts as a list of [offset, colour] pairs.
template<>
std::optional<QGradientStops> variant_cast<QGradientStops>(const QVariant& value);

} // namespace orvanth::model::detail
