#pragma once

#include <optional>

#include <QByteArray>
#include <QVariant>

class QMimeData;

namespace orvanth::model {
class BaseProperty;
} // namespace orvanth::model

namespace orvanth::gui {

/// The clipboard format of a copied keyframe value: the property's type code as a
/// 32-bit integer, then the value as a QVariant. Only the value travels.
QString keyframe_mime_type();

/// The payload for @p value of a property of @p prop's type.
QByteArray keyframe_clipboard_data(const model::BaseProperty* prop, const QVariant& value);

/// Puts a keyframe value on the application clipboard.
void copy_keyframe_value(const model::BaseProperty* prop, const QVariant& value);

/// The value @p data holds for @p target, or nothing when it holds no keyframe value,
/// one of another type, or one that the property would not take.
std::optional<QVariant> read_keyframe_value(const QMimeData* data, const model::BaseProperty* target);

} // namespace orvanth::gui
