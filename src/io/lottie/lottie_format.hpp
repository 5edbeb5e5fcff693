#pragma once

#include <functional>
#include <optional>

#include <QCborMap>
#include <QJsonObject>

#include "io/base.hpp"

namespace orvanth::io::lottie {

/// Lottie JSON animations, as played by lottie-web.
class LottieFormat : public ImportExport
{
    Q_OBJECT

public:
    QString name() const override { return tr("Lottie Animation"); }
    QString slug() const override { return QStringLiteral("lottie"); }
    QStringList extensions() const override { return {QStringLiteral("json")}; }
    std::unique_ptr<app::settings::SettingsGroup> save_settings(model::Composition* composition) const override;
    bool can_open() const override { return true; }
    bool can_save() const override { return true; }

    /**
     * The Lottie animation object of @p composition. @p strip leaves out what players do
     * not need (names, identifiers, meta data, hidden shapes); @p strip_raster leaves out
     * raster images. @p settings may hold "auto_embed" and "old_kf".
     */
    QCborMap to_json(model::Composition* composition, bool strip, bool strip_raster, const QVariantMap& settings,
                     const QString& output_folder = {});
    /// Reads Lottie JSON text into @p document; images named by relative paths are read only below @p folder.
    bool load_json(const QByteArray& data, model::Document* document, const QString& folder = {});
    /// The animation object of Lottie JSON text; none, after an error message, when the text holds none.
    std::optional<QJsonObject> parse_json(const QByteArray& data);
    /// Reads an animation object from parse_json() into @p document, as load_json() reads its text.
    bool load_object(const QJsonObject& json, model::Document* document, const QString& folder = {});

    /// Sees the animation object and image folder of a file that open() reads, before it is loaded.
    using ParsedHook = std::function<void(const QJsonObject& json, const QString& folder)>;
    /// Until it is set again, open() hands what it parses to @p hook as well; empty for none.
    void set_parsed_hook(ParsedHook hook) { parsed_hook = std::move(hook); }

protected:
    bool on_open(QIODevice& device, const QString& filename, model::Document* document,
                 const QVariantMap& options) override;
    bool on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                 const QVariantMap& options) override;

private:
    ParsedHook parsed_hook;
};

/// Folder of the file behind @p device, for relative asset paths; empty when it is no file.
QString device_folder(QIODevice& device);

/// Writes all of @p data; false when the device refused any of it.
bool write_all(QIODevice& device, const QByteArray& data);

} // namespace orvanth::io::lottie
