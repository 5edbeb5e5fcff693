/*
 * Carries nodes to and from clipboard data around the virtual steps serialize and deserialize.
 * Copying serialises once and stores the bytes under each MIME type; pasting hands the bytes of
 * one offered type to deserialize. The result owns its document, and its composition pointer is
 * valid only while that document lives.
 */
#include "io/mime/mime_serializer.hpp"

#include <QMimeData>

#include "app/log/log.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::io::mime {

DeserializedData::DeserializedData() = default;
DeserializedData::DeserializedData(DeserializedData&& other) noexcept
    : document(std::move(other.document)), composition(other.composition)
{
    // The composition went along with its document, so the source must not keep pointing at it.
    other.composition = nullptr;
}

DeserializedData& DeserializedData::operator=(DeserializedData&& other) noexcept
{
    document = std::move(other.document);
    composition = other.composition;
    other.composition = nullptr;
    return *this;
}

DeserializedData::~DeserializedData() = default;

void DeserializedData::initialize_data()
{
    // Cleared first, since replacing the document destroys the old composition.
    composition = nullptr;
    document = std::make_unique<model::Document>(QString());
    composition = document->assets()->add_comp_no_undo();
}

bool DeserializedData::empty() const
{
    return !document || !composition || composition->shapes.size() == 0;
}

DeserializedData MimeSerializer::deserialize(const QByteArray&) const
{
    return {};
}

void MimeSerializer::to_mime_data(QMimeData& out, const std::vector<model::DocumentNode*>& nodes) const
{
    const QByteArray data = serialize(nodes);
    for ( const QString& type : mime_types() )
        out.setData(type, data);
}

DeserializedData MimeSerializer::from_mime_data(const QMimeData& data) const
{
    if ( !can_deserialize() )
        return {};
    // The first type on offer decides: if its bytes yield nothing, later types are not tried.
    for ( const QString& type : mime_types() )
        if ( data.hasFormat(type) )
            return deserialize(data.data(type));
    return {};
}

void MimeSerializer::message(const QString& text, app::log::Severity severity) const
{
    app::log::Log(slug()).log(text, severity);
}

} // namespace orvanth::io::mime
