#pragma once

#include <QJsonDocument>

#include "io/mime/mime_serializer.hpp"

namespace orvanth::io::orvanth {

/// The native clipboard form: the copied nodes and what they refer to, as an
/// array of objects in the native document layout.
class OrvanthMime : public mime::MimeSerializer
{
public:
    QString slug() const override { return QStringLiteral("orvanth"); }
    QString name() const override;
    QStringList mime_types() const override { return {QStringLiteral("application/vnd.orvanth.rawr+json")}; }
    QByteArray serialize(const std::vector<model::DocumentNode*>& nodes) const override;
    mime::DeserializedData deserialize(const QByteArray& data) const override;
    bool can_deserialize() const override { return true; }

    /// The referenced nodes first, in descending order of their uuid text, then
    /// the nodes themselves in the order given. A layer's parent is not followed.
    static QJsonDocument serialize_json(const std::vector<model::DocumentNode*>& nodes);
};

} // namespace orvanth::io::orvanth
