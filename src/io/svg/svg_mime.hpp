#pragma once

#include "io/mime/mime_serializer.hpp"
#include "io/svg/svg_parser.hpp"

namespace orvanth::io::svg {

/// The SVG clipboard form: copied nodes as a still drawing, pasted drawings as shapes.
class SvgMime : public mime::MimeSerializer
{
public:
    SvgMime();

    QString slug() const override { return QStringLiteral("svg"); }
    QString name() const override;
    QStringList mime_types() const override { return {QStringLiteral("image/svg+xml")}; }
    QByteArray serialize(const std::vector<model::DocumentNode*>& nodes) const override;
    mime::DeserializedData deserialize(const QByteArray& data) const override;
    bool can_deserialize() const override { return true; }

    /// How pasted groups are read.
    SvgParser::GroupMode group_mode;
};

} // namespace orvanth::io::svg
