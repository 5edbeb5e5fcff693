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

/// Keys of the properties the tests animate, as a keyed property names them.
constexpr quint64 x_key = 13;
constexpr quint64 y_key = 14;
constexpr quint64 rotation_key = 15;
constexpr quint64 bone_length_key = 89;

/// What the tests that build files name unqualified: `using namespace test::rive_records;`.
namespace rive_records {
using io::rive::TypeId;
using test::animation;
using test::artboard;
using test::bone_length_key;
using test::child;
using test::keyed_object;
using test::keyed_property;
using test::keyframe;
using test::RiveRecord;
using test::rotation_key;
using test::uint_value;
using test::x_key;
using test::y_key;
} // namespace rive_records

} // namespace orvanth::test
