/*
 * Reads and writes Lottie JSON, leaving the conversion itself to an exporter or importer state
 * built for each call. Saving streams through a JSON writer to the device, while to_json() returns
 * the animation as a CBOR map. Opening runs from parse_json() to load_object(), as load_json()
 * does, but also calls the optional hook in between. Opening and saving both derive the asset
 * folder from the device.
 */
#include "io/lottie/lottie_format.hpp"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/settings/settings_group.hpp"
#include "io/frame_range.hpp"
#include "io/json_text.hpp"
#include "io/lottie/json_text_writer.hpp"
#include "io/lottie/lottie_exporter.hpp"
#include "io/lottie/lottie_importer.hpp"

namespace orvanth::io::lottie {

QString device_folder(QIODevice& device)
{
    // Other devices, such as a QBuffer, fail the cast and give an empty string. A relative name
    // resolves against the working directory: "art/a.json" in /home/u gives /home/u/art.
    if ( auto file = qobject_cast<QFile*>(&device) )
        if ( !file->fileName().isEmpty() )
            return QFileInfo(file->fileName()).absolutePath();
    return {};
}

bool write_all(QIODevice& device, const QByteArray& data)
{
    // QIODevice::write() returns -1 on error, which no size equals, so errors and short writes
    // both give false.
    return device.write(data) == data.size();
}

std::unique_ptr<app::settings::SettingsGroup> LottieFormat::save_settings(model::Composition*) const
{
    // on_save() looks up "pretty" and "strip" by these exact keys; a key missing from its options
    // reads as false.
    return std::make_unique<app::settings::SettingsGroup>(std::vector<app::settings::Setting>{
        {QStringLiteral("pretty"), tr("Pretty"), tr("Pretty print the JSON"), false},
        {QStringLiteral("strip"), tr("Strip"), tr("Strip unused properties"), false},
        {QStringLiteral("auto_embed"), tr("Embed Images"), tr("Automatically embed non-embedded images"), false},
        {QStringLiteral("old_kf"), tr("Legacy Keyframes"), tr("Compatibility with lottie-web versions prior to 5.0.0"), false},
    });
}

QCborMap LottieFormat::to_json(model::Composition* composition, bool strip, bool strip_raster,
                               const QVariantMap& settings, const QString& output_folder)
{
    detail::LottieExporterState exporter(this, composition, strip, strip_raster, settings);
    exporter.output_folder = output_folder;
    return exporter.convert_main(composition);
}

bool LottieFormat::on_save(QIODevice& device, const QString&, model::Composition* composition,
                           const QVariantMap& options)
{
    const bool strip = options.value(QStringLiteral("strip")).toBool();
    const bool pretty = options.value(QStringLiteral("pretty")).toBool();
    detail::LottieExporterState exporter(this, composition, strip, false, options);
    exporter.output_folder = device_folder(device);
    // Written as it is converted: a whole tree of a large drawing costs more than the drawing.
    JsonTextWriter writer(&device, !pretty);
    exporter.write_main(composition, writer);
    return writer.finish();
}

bool LottieFormat::on_open(QIODevice& device, const QString&, model::Document* document, const QVariantMap&)
{
    const std::optional<QJsonObject> json = parse_json(device.readAll());
    if ( !json )
        return false;
    const QString folder = device_folder(device);
    // Runs after a successful parse but before load_object(), so the hook also sees files whose
    // loading then fails.
    if ( parsed_hook )
        parsed_hook(*json, folder);
    return load_object(*json, document, folder);
}

bool LottieFormat::load_json(const QByteArray& data, model::Document* document, const QString& folder)
{
    const std::optional<QJsonObject> json = parse_json(data);
    return json && load_object(*json, document, folder);
}

std::optional<QJsonObject> LottieFormat::parse_json(const QByteArray& data)
{
    const auto json = parse_json_text(data, JsonTopLevel::Object, [this](const QString& text) { error(text); });
    if ( !json )
        return std::nullopt;
    return json->object();
}

bool LottieFormat::load_object(const QJsonObject& json, model::Document* document, const QString& folder)
{
    std::optional<QDir> image_folder;
    // QDir("") would mean the working directory, so an empty folder leaves the optional unset.
    if ( !folder.isEmpty() )
        image_folder = QDir(folder);
    detail::LottieImporterState importer(document, this, image_folder);
    importer.load(json);

    QString range_error;
    // The check needs the loaded content, so on failure the document has already been filled.
    if ( !FrameRange::check_document(document, &range_error) )
    {
        error(range_error);
        return false;
    }
    return true;
}

} // namespace orvanth::io::lottie
