#pragma once

#include "io/mime/mime_serializer.hpp"

namespace orvanth::io::mime {

/// The native clipboard payload as indented JSON text, for other programs; never pasted.
class JsonMime : public MimeSerializer
{
public:
    QString slug() const override { return QStringLiteral("json"); }
    QString name() const override;
    QStringList mime_types() const override { return {QStringLiteral("application/json"), QStringLiteral("text/plain")}; }
    QByteArray serialize(const std::vector<model::DocumentNode*>& nodes) const override;
    bool can_deserialize() const override { return false; }
};

} // namespace orvanth::io::mime
