#pragma once

#include <QImage>

#include "io/mime/mime_serializer.hpp"

namespace orvanth::model {
class VisualNode;
} // namespace orvanth::model

namespace orvanth::io::raster {

/// The PNG clipboard form: copied nodes as one picture, pasted pictures as an image node.
class RasterMime : public mime::MimeSerializer
{
public:
    QString slug() const override { return QStringLiteral("raster"); }
    QString name() const override;
    QStringList mime_types() const override { return {QStringLiteral("image/png")}; }
    QByteArray serialize(const std::vector<model::DocumentNode*>& nodes) const override;
    mime::DeserializedData deserialize(const QByteArray& data) const override;
    bool can_deserialize() const override { return true; }
    void to_mime_data(QMimeData& out, const std::vector<model::DocumentNode*>& nodes) const override;

    /// The visual nodes among @p nodes painted into one picture that holds them all;
    /// null when there is none.
    static QImage to_image(const std::vector<model::DocumentNode*>& nodes);
    /// @p node painted at @p time into a picture of its own rectangle, without shift.
    static QImage frame_to_image(const model::VisualNode* node, double time);
};

} // namespace orvanth::io::raster

