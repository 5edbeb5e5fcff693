#pragma once

// The records of small Rive files, for the tests that build them.

#include <QColor>

#include "rive_support.hpp"

namespace orvanth::test {

inline RiveRecord artboard(const QString& name = QStringLiteral("board"), double width = 200, double height = 100)
{
    return {io::rive::TypeId::Artboard, {{"name", name}, {"width", width}, {"height", height}}};
}

inline RiveRecord child(io::rive::TypeId type, quint64 parent, QVariantMap values = {})
{
    values["parentId"] = uint_value(parent);
    return {type, values};
}

/// A key moving straight to the next one.
inline RiveRecord keyframe(double frame, const QVariant& value)
{
    QVariantMap values{{"frame", uint_value(quint64(frame))}, {"interpolationType", uint_value(1)}};
    if ( value.isValid() )
        values["value"] = value;
    return {value.metaType() == QMetaType::fromType<QColor>() ? io::rive::TypeId::KeyFrameColor
                                                               : io::rive::TypeId::KeyFrameDouble,
            values};
}

inline RiveRecord keyed_object(quint64 id)
{
    return {io::rive::TypeId::KeyedObject, {{"objectId", uint_value(id)}}};
}

inline RiveRecord keyed_property(quint64 key)
{
    return {io::rive::TypeId::KeyedProperty, {{"propertyKey", uint_value(key)}}};
}

inline RiveRecord animation(quint64 duration, quint64 fps = 60, const QString& name = QStringLiteral("anim"))
{
    return {io::rive::TypeId::LinearAnimation, {{"name", name}, {"duration", uint_value(duration)}, {"fps", uint_value(fps)}}};
}

} // namespace orvanth::test
