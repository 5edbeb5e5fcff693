#pragma once

#include <functional>

#include <QVariant>
#include <QVariantMap>

#include "app/utils/translated_string.hpp"

namespace app::settings {

/// One declared option: its key, texts, type, default, limits and choices.
class Setting
{
public:
    enum Type
    {
        Internal = 0,   ///< Stored value without a widget
        Info = 1,       ///< A line of text in the form, no value
        Bool = 2,
        Int = 3,
        Float = 4,
        String = 5,
        Color = 6,
    };

    using SideEffects = std::function<void(const QVariant&)>;

    /// Both limits at this value mean the setting has no range.
    static constexpr float no_limit = -1;

    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description);
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            bool default_value);
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            int default_value, int min, int max);
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            float default_value, float min, float max);
    // Double literals would otherwise be ambiguous between the int and float forms.
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            double default_value, double min, double max);
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            const QString& default_value);
    // Without it a literal default would pick the bool constructor.
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            const char* default_value);
    Setting(QString slug, utils::TranslatedString label, utils::TranslatedString description,
            Type type, QVariant default_value, QVariantMap choices = {},
            SideEffects side_effects = {});

    /// The stored value when the map has one this setting accepts, else the default.
    /// Numbers of a setting with a range are clamped into it, so a hand-edited
    /// file cannot hand an out-of-range value to the code.
    QVariant get_variant(const QVariantMap& values) const;

    /// Whether the value's type converts to this setting's type.
    bool valid_variant(const QVariant& value) const;

    /// Whether min and max give a range.
    bool has_range() const;

    /// The value brought into the range of a numeric setting; others unchanged.
    QVariant clamped(const QVariant& value) const;

    template<class T>
    T get(const QVariantMap& values) const
    {
        return get_variant(values).value<T>();
    }

    Type type = Info;
    QString slug;
    utils::TranslatedString label;
    utils::TranslatedString description;
    QVariant default_value;
    float min = no_limit;
    float max = no_limit;
    QVariantMap choices;
    SideEffects side_effects;
};

} // namespace app::settings
