#pragma once

#include <QColor>
#include <QMap>
#include <QString>

#include <memory>

#include "io/animated_properties.hpp"
#include "io/svg/detail/declared_values.hpp"

namespace orvanth::io::svg::detail {

/// The computed style of one element while it is read: CSS property name to value text,
/// plus the colour "currentColor" stands for.
struct Style
{
    using Map = QMap<QString, QString>;

    Style() = default;
    explicit Style(Map map, const QColor& color = Qt::black) : map(std::move(map)), color(color) {}

    bool contains(const QString& name) const { return map.contains(name); }
    QString get(const QString& name, const QString& fallback = {}) const { return map.value(name, fallback); }
    void set(const QString& name, const QString& value) { map[name] = value; }
    /// Sets a value the document declares; one the property cannot take is dropped, as CSS does.
    void declare(const QString& name, const QString& value)
    {
        if ( !valid_declaration(name, value) )
            return;
        set(name, value);
        if ( !animated_by.isEmpty() && value != QLatin1String("inherit") && animated_by.contains(name) )
            animated_by.remove(name);
    }
    /// Removing from a map shared with another style copies it even when the name is absent.
    void remove(const QString& name)
    {
        if ( map.contains(name) )
            map.remove(name);
    }

    Map map;
    QColor color = Qt::black;
    /// The computed font size in user units, what "em" lengths of the element count.
    double font_size = 16;
    /// The inherited properties an ancestor animates, with that ancestor's animations; the
    /// element's own declaration of one ends its inheritance.
    QMap<QString, std::shared_ptr<const io::detail::AnimatedProperties>> animated_by;
};

} // namespace orvanth::io::svg::detail
