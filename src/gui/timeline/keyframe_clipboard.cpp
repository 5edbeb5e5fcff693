/*
 * Turns one keyframe value into a typed binary payload for the clipboard and back. Writing puts
 * the property's type code first and the value after it, with paths flattened into a plain list.
 * Reading goes through the payload in the same order and returns an empty optional at the first
 * thing that does not fit the target. Both directions share the stream version and the list
 * layout, so a change to one side needs the same change on the other.
 */
#include "gui/timeline/keyframe_clipboard.hpp"

#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QMimeData>

#include "model/math/bezier/bezier.hpp"
#include "model/property/base_property.hpp"

namespace orvanth::gui {

namespace {

/// Pinned, so that the bytes do not change with the Qt version of either side.
constexpr QDataStream::Version stream_version = QDataStream::Qt_6_4;

using model::PropertyTraits;
using math::bezier::Bezier;
using math::bezier::Point;

// Paths have no data-stream support of their own: they travel as a list of plain
// values, the closed flag first, then position, tangents and type of every point.
QVariant bezier_to_list(const Bezier& bezier)
{
    QVariantList list;
    // One flag plus four entries per point: a path of 3 points gives 13 entries.
    list.reserve(1 + 4 * bezier.size());
    list.push_back(bezier.closed());
    for ( const Point& point : bezier.points() )
        list << point.pos << point.tan_in << point.tan_out << int(point.type);
    return list;
}

std::optional<Bezier> bezier_from_list(const QVariant& value)
{
    // The type has to match exactly, because toList() would also convert other containers, such as
    // a string list.
    if ( value.metaType() != QMetaType::fromType<QVariantList>() )
        return {};
    const QVariantList list = value.toList();
    // Lists of 1, 5 or 9 entries pass, one of 6 does not. The flag alone is a path without points
    // and is accepted.
    if ( list.isEmpty() || (list.size() - 1) % 4 != 0 || list[0].metaType() != QMetaType::fromType<bool>() )
        return {};
    Bezier bezier;
    bezier.set_closed(list[0].toBool());
    for ( int i = 1; i < list.size(); i += 4 )
    {
        for ( int j = 0; j < 3; j++ )
            if ( list[i + j].metaType() != QMetaType::fromType<QPointF>() )
                return {};
        if ( list[i + 3].metaType() != QMetaType::fromType<int>() )
            return {};
        const int type = list[i + 3].toInt();
        // The number is cast to the enum below, so anything outside its range has to be refused
        // here.
        if ( type < math::bezier::Corner || type > math::bezier::Symmetrical )
            return {};
        bezier.points().emplace_back(list[i].toPointF(), list[i + 1].toPointF(), list[i + 2].toPointF(),
                                     math::bezier::PointType(type));
    }
    return bezier;
}

} // namespace

QString keyframe_mime_type()
{
    return QStringLiteral("application/x.orvanth-keyframe");
}

QByteArray keyframe_clipboard_data(const model::BaseProperty* prop, const QVariant& value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(stream_version);
    const quint32 type = prop->traits().type;
    stream << qint32(type);
    if ( type == PropertyTraits::Bezier )
        stream << bezier_to_list(value.value<Bezier>());
    else
        stream << value;
    return bytes;
}

void copy_keyframe_value(const model::BaseProperty* prop, const QVariant& value)
{
    auto mime = new QMimeData();
    // The clipboard takes ownership of the mime object in setMimeData(), so it is not deleted
    // here.
    mime->setData(keyframe_mime_type(), keyframe_clipboard_data(prop, value));
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

std::optional<QVariant> read_keyframe_value(const QMimeData* data, const model::BaseProperty* target)
{
    if ( !data || !target || !data->hasFormat(keyframe_mime_type()) )
        return {};
    const QByteArray bytes = data->data(keyframe_mime_type());
    QDataStream stream(bytes);
    stream.setVersion(stream_version);

    qint32 type = 0;
    stream >> type;
    // The type decides how the value reads: refuse a mismatch before reading it.
    if ( stream.status() != QDataStream::Ok || quint32(type) != target->traits().type )
        return {};

    QVariant value;
    stream >> value;
    // An invalid QVariant streams without an error, so the status alone does not prove that there
    // is a value.
    if ( stream.status() != QDataStream::Ok || !value.isValid() )
        return {};
    if ( type == PropertyTraits::Bezier )
    {
        std::optional<Bezier> bezier = bezier_from_list(value);
        if ( !bezier )
            return {};
        // The path replaces its list form before valid_value() runs, so that the property judges a
        // value of its own type.
        value = QVariant::fromValue(*bezier);
    }
    if ( !target->valid_value(value) )
        return {};
    return value;
}

} // namespace orvanth::gui
