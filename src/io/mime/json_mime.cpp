/*
 * Takes its bytes from the JSON document OrvanthMime builds, so a change to that structure also
 * changes what other programs receive.
 */
#include "io/mime/json_mime.hpp"

#include <QCoreApplication>

#include "io/orvanth/orvanth_mime.hpp"

namespace orvanth::io::mime {

QString JsonMime::name() const
{
    return QCoreApplication::translate("JsonMime", "JSON");
}

QByteArray JsonMime::serialize(const std::vector<model::DocumentNode*>& nodes) const
{
    return ::orvanth::io::orvanth::OrvanthMime::serialize_json(nodes).toJson(QJsonDocument::Indented);
}

} // namespace orvanth::io::mime
