#include "io/svg/svg_format.hpp"

#include <QFileInfo>
#include <QSize>

#include <algorithm>
#include <limits>

#include "io/svg/svg_parse_error.hpp"
#include "io/svg/svg_parser.hpp"
#include "utils/gzip/gzip.hpp"
#include "utils/gzip/gzip_stream.hpp"

#include "app/settings/setting.hpp"
#include "io/svg/svg_renderer.hpp"
#include "model/assets/assets.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/embedded_font.hpp"
#include "model/assets/font_list.hpp"
#include "model/document.hpp"

namespace orvanth::io::svg {

namespace {

/**
 * Reads the inflated text of @p stream into @p xml; false once it passes the size the
 * reader accepts. A few kilobytes can inflate to gigabytes: reading stops there, and
 * what came before is all that is ever held.
 */
bool read_inflated(QIODevice& stream, QByteArray& xml)
{
    constexpr qint64 limit = utils::gzip::max_decompressed_size;
    constexpr qint64 step = qint64(1) << 16;
    while ( true )
    {
        const qint64 size = xml.size();
        const qint64 wanted = std::min(step, limit + 1 - size);
        xml.resize(size + wanted);
        const qint64 read = stream.read(xml.data() + size, wanted);
        xml.resize(size + std::max<qint64>(read, 0));
        if ( read <= 0 )
            return true;
        if ( xml.size() > limit )
            return false;
    }
}

} // namespace

bool SvgFormat::can_save() const
{
    return true;
}

bool SvgFormat::on_open(QIODevice& device, const QString& filename, model::Document* document,
                        const QVariantMap& options)
{
    QSize forced_size = options.value(QStringLiteral("forced_size")).toSize();
    double default_time = options.value(QStringLiteral("default_time")).toFloat();
    QDir resource_path = QFileInfo(filename).dir();
    auto on_warning = [this](const QString& text) { warning(text); };

    try
    {
        if ( utils::gzip::is_compressed(device) )
        {
            // The size limit is kept here rather than by the stream: only past it is the file
            // refused, while damaged data keeps being read as far as it goes, with a warning.
            QByteArray xml;
            {
                utils::gzip::GzipStream decompressed(&device, on_warning, std::numeric_limits<qint64>::max());
                decompressed.open(QIODevice::ReadOnly);
                if ( !read_inflated(decompressed, xml) )
                {
                    error(utils::gzip::GzipStream::tr("Decompressed data is larger than %1 bytes")
                              .arg(utils::gzip::max_decompressed_size));
                    return false;
                }
            }
            SvgParser(xml, SvgParser::Inkscape, document, on_warning, this, forced_size, default_time, resource_path)
                .parse_to_document();
        }
        else
        {
            SvgParser(&device, SvgParser::Inkscape, document, on_warning, this, forced_size, default_time, resource_path)
                .parse_to_document();
        }
    }
    catch ( const SvgParseError& err )
    {
        error(err.formatted(QFileInfo(filename).baseName()));
        return false;
    }
    return true;
}

std::unique_ptr<app::settings::SettingsGroup> SvgFormat::save_settings(model::Composition* composition) const
{
    int richest = 0;
    if ( composition && composition->document() )
        for ( const auto& font : composition->document()->assets()->fonts->values )
            richest = std::max(richest, int(SvgRenderer::suggested_type(font.get())));
    if ( richest == 0 )
        return {};

    QVariantMap choices;
    if ( richest >= 3 )
        choices[tr("External Stylesheet")] = 3;
    if ( richest >= 2 )
        choices[tr("Font face with external url")] = 2;
    choices[tr("Embedded data")] = 1;
    choices[tr("Ignore")] = 0;

    std::vector<app::settings::Setting> settings;
    settings.emplace_back(QStringLiteral("font_type"), tr("External Fonts"), tr("How to include external font"),
                          app::settings::Setting::Int, std::min(richest, 2), choices);
    return std::make_unique<app::settings::SettingsGroup>(std::move(settings));
}

bool SvgFormat::on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                        const QVariantMap& options)
{
    SvgRenderer rend(AnimationType::SMIL, CssFontType(options.value(QStringLiteral("font_type"), 0).toInt()));
    rend.write_main(composition);
    for ( const QString& text : rend.warnings() )
        warning(text);
    bool compressed = filename.endsWith(QLatin1String(".svgz")) || options.value(QStringLiteral("compressed")).toBool();
    // A refused write or a compression error fails the save: reporting success would let
    // the caller treat a truncated file as saved.
    if ( compressed )
    {
        bool gzip_ok = true;
        utils::gzip::GzipStream stream(&device, [this, &gzip_ok](const QString& text) {
            gzip_ok = false;
            warning(text);
        });
        if ( !stream.open(QIODevice::WriteOnly) )
            return false;
        bool ok = rend.write(&stream, false);
        stream.close();
        return ok && gzip_ok;
    }
    return rend.write(&device, true);
}

} // namespace orvanth::io::svg
