#pragma once

#include "io/base.hpp"

namespace orvanth::io::video {

/// Encodes a composition's frames into a video file through FFmpeg; the container
/// comes from the file name's extension, the codec is the container's default one.
class VideoFormat : public ImportExport
{
    Q_OBJECT

public:
    /// Largest side accepted for a video, in pixels: larger frames would not be
    /// allocated, and no encoder of the usual containers takes them.
    static constexpr int max_side = 16384;

    QString name() const override { return tr("Video"); }
    QString slug() const override { return QStringLiteral("video"); }
    QStringList extensions() const override;
    bool can_handle_extension(const QString& extension, Direction direction) const override;
    bool can_open() const override { return false; }
    bool can_save() const override { return true; }
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* composition) const override;

    /// The FFmpeg library versions the editor was built against.
    static QString library_version();

protected:
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;
};

} // namespace orvanth::io::video
