#pragma once

// Small Rive files built record by record, and the import and export of documents
// with what the format reported.

#include <QBuffer>
#include <QByteArray>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <utility>
#include <vector>

#include "io/rive/rive_format.hpp"
#include "io/rive/rive_serializer.hpp"
#include "io/rive/type_system.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/composition_list.hpp"
#include "model/document.hpp"

namespace orvanth::test {

/// One record of a file: its type and its values by property name.
struct RiveRecord
{
    io::rive::TypeId type;
    QVariantMap values;
};

/// A version 7 file of @p records, with an empty property table.
inline QByteArray rive_file(const std::vector<RiveRecord>& records)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    io::rive::RiveSerializer serializer(&buffer);
    io::rive::TypeSystem types;
    serializer.write_header(7, 0, 0);
    serializer.write_property_table({});
    for ( const RiveRecord& record : records )
    {
        io::rive::Object object(types.get_type(record.type));
        for ( auto it = record.values.begin(); it != record.values.end(); ++it )
            object.set_value(object.type()->property_from_name.value(it.key()), it.value());
        serializer.write_object(object);
    }
    return buffer.data();
}

/// The bytes of the header and an empty property table.
inline QByteArray rive_header()
{
    return QByteArray("RIVE\x07\x00\x00\x00", 8);
}

inline QVariant uint_value(quint64 value)
{
    return QVariant::fromValue(value);
}

struct RiveImport
{
    std::unique_ptr<model::Document> document = std::make_unique<model::Document>();
    QStringList warnings;
    QStringList errors;
    bool ok = false;

    model::Composition* composition(int index) const
    {
        return document->assets()->compositions->values[index];
    }
    model::Composition* main() const { return composition(0); }
    /// The composition of the first artboard.
    model::Composition* artboard() const { return composition(1); }
    int composition_count() const { return document->assets()->compositions->values.size(); }
};

template<class Format = io::rive::RiveFormat>
void collect_messages(Format& format, QStringList& warnings, QStringList& errors)
{
    QObject::connect(&format, &io::ImportExport::message, [&warnings, &errors](const QString& text, app::log::Severity severity) {
        (severity == app::log::Error ? errors : warnings).push_back(text);
    });
}

inline std::unique_ptr<RiveImport> import_rive(const QByteArray& data)
{
    auto result = std::make_unique<RiveImport>();
    io::rive::RiveFormat format;
    collect_messages(format, result->warnings, result->errors);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    result->ok = format.open(buffer, QStringLiteral("test.riv"), result->document.get(), {});
    return result;
}

struct RiveExport
{
    QByteArray bytes;
    QStringList warnings;
    QStringList errors;
    bool ok = false;
};

inline RiveExport export_rive(model::Composition* composition)
{
    RiveExport result;
    io::rive::RiveFormat format;
    collect_messages(format, result.warnings, result.errors);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    result.ok = format.save(buffer, QStringLiteral("test.riv"), composition, {});
    result.bytes = buffer.data();
    return result;
}

/// The dump's brief entries: each record as {type name: values}, or "Invalid".
inline QJsonArray rive_brief(const QByteArray& data)
{
    io::rive::RiveFormat format;
    return format.to_json(data).object().value(QStringLiteral("brief")).toArray();
}

/// The type name of a brief entry.
inline QString brief_type(const QJsonValue& entry)
{
    if ( !entry.isObject() )
        return entry.toString();
    for ( const QString& key : entry.toObject().keys() )
        if ( key != QLatin1String("-id") )
            return key;
    return {};
}

inline QJsonObject brief_values(const QJsonValue& entry)
{
    return entry.toObject().value(brief_type(entry)).toObject();
}

} // namespace orvanth::test
