/*
 * Describes one setting and turns a raw stored value into one that fits it. The value itself lives
 * outside, in a map keyed by slug that the caller passes to get_variant(). There it must first be
 * convertible to the setting's type, then it is brought within the limits; a missing or
 * unconvertible value gives the default. Most constructors derive the type from the C++ type of
 * the default.
 */
#include "app/settings/setting.hpp"

#include <algorithm>

#include <QColor>

namespace app::settings {

Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description)
    : type(Info), slug(std::move(slug)), label(std::move(label)), description(std::move(description))
{}

Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 bool default_value)
    : type(Bool), slug(std::move(slug)), label(std::move(label)),
      description(std::move(description)), default_value(default_value)
{}

Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 int default_value, int min, int max)
    : type(Int), slug(std::move(slug)), label(std::move(label)),
      description(std::move(description)), default_value(default_value), min(min), max(max)
{}

Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 float default_value, float min, float max)
    : type(Float), slug(std::move(slug)), label(std::move(label)),
      description(std::move(description)), default_value(default_value), min(min), max(max)
{}

// Lets plain literals such as 0.5, 0.0, 1.0 be passed: without this overload they would be
// ambiguous between the int and float ones. The values are narrowed to float.
Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 double default_value, double min, double max)
    : Setting(std::move(slug), std::move(label), std::move(description),
              float(default_value), float(min), float(max))
{}

Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 const QString& default_value)
    : type(String), slug(std::move(slug)), label(std::move(label)),
      description(std::move(description)), default_value(default_value)
{}

// Without this overload a string literal would select the bool one, since a pointer converts to
// bool before a QString is considered.
Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 const char* default_value)
    : Setting(std::move(slug), std::move(label), std::move(description), QString::fromUtf8(default_value))
{}

// The type is taken as given; nothing checks here that the default fits it.
Setting::Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
                 Type type, QVariant default_value, QVariantMap choices, SideEffects side_effects)
    : type(type), slug(std::move(slug)), label(std::move(label)),
      description(std::move(description)), default_value(std::move(default_value)),
      choices(std::move(choices)), side_effects(std::move(side_effects))
{}

QVariant Setting::get_variant(const QVariantMap& values) const
{
    auto it = values.find(slug);
    if ( it != values.end() && valid_variant(*it) )
        return clamped(*it);
    return default_value;
}

bool Setting::valid_variant(const QVariant& value) const
{
    auto accepts = [&value](QMetaType target) {
        // Compares types, not contents: the text "abc" passes for an Int, and clamped() then reads
        // it as 0 if there is a range.
        return QMetaType::canConvert(value.metaType(), target);
    };

    switch ( type )
    {
        case Internal:
        case Info:
            return true;
        case Bool:
            return accepts(QMetaType::fromType<bool>());
        case Int:
            return accepts(QMetaType::fromType<int>());
        case Float:
            return accepts(QMetaType::fromType<float>());
        case String:
            return accepts(QMetaType::fromType<QString>());
        case Color:
            return accepts(QMetaType::fromType<QColor>());
    }
    // Reached only when the type matches none of the cases.
    return false;
}

bool Setting::has_range() const
{
    // A single limit left at no_limit still counts as a bound. Limits in the wrong order mean no
    // range, as std::clamp needs low <= high; equal limits allow one value.
    return !(min == no_limit && max == no_limit) && min <= max;
}

QVariant Setting::clamped(const QVariant& value) const
{
    // Without a range the value keeps its stored type, so a number held as text stays text.
    if ( !has_range() )
        return value;

    if ( type == Int )
    {
        int number = value.toInt();
        int low = int(min);
        int high = int(max);
        int result = std::clamp(number, low, high);
        // With limits 1 and 10, an int 7 is returned as it is, the text "7" becomes the int 7, and
        // 42 becomes 10.
        if ( result == number && value.metaType() == QMetaType::fromType<int>() )
            return value;
        return result;
    }

    if ( type == Float )
    {
        float number = value.toFloat();
        // A NaN compares false with both limits and would pass through.
        if ( number != number )
            return default_value;
        float result = std::clamp(number, min, max);
        // As for Int, a value within the limits but of another type is returned as a float.
        if ( result == number && value.metaType() == QMetaType::fromType<float>() )
            return value;
        return result;
    }

    // Limits have no effect on the other types.
    return value;
}

} // namespace app::settings
