#include "io/lottie/tgs_format.hpp"

#include <QCborMap>

#include "io/lottie/cbor_write_json.hpp"
#include "io/lottie/sticker_validation.hpp"
#include "model/assets/bitmap.hpp"
#include "model/assets/composition.hpp"
#include "model/assets/gradient.hpp"
#include "model/document.hpp"
#include "model/shapes/layer.hpp"
#include "model/shapes/modifiers/inflate_deflate.hpp"
#include "model/shapes/modifiers/offset_path.hpp"
#include "model/shapes/modifiers/repeater.hpp"
#include "model/shapes/modifiers/zig_zag.hpp"
#include "model/shapes/polystar.hpp"
#include "model/shapes/stroke.hpp"
#include "utils/gzip/gzip.hpp"

namespace orvanth::io::lottie {

namespace {

constexpr int sticker_side = 512;
constexpr int discord_side = 320;
constexpr int sticker_max_frames = 180;
/// Telegram plays animated stickers of up to three seconds.
constexpr double sticker_max_seconds = 3;
constexpr double max_kib = 64;
constexpr double kib = 1024;

/// Whether @p data starts as a JSON object would, after an optional byte order
/// mark and white space; gzip data starts with its magic bytes instead.
bool is_plain_json(const QByteArray& data)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    qsizetype start = data.startsWith(bom) ? bom.size() : 0;
    while ( start < data.size() && QChar::isSpace(uchar(data[start])) )
        start++;
    return start < data.size() && data[start] == '{';
}

bool is_image(const model::DocumentNode* node)
{
    return node->type_name() == QLatin1String("Image");
}

class TgsVisitor : public ValidationVisitor
{
public:
    explicit TgsVisitor(TgsFormat* format)
        : ValidationVisitor(format, QSize(sticker_side, sticker_side), {30, 60}, sticker_max_frames,
                            sticker_max_seconds)
    {}

protected:
    void on_visit(model::DocumentNode* node) override
    {
        if ( qobject_cast<model::PolyStar*>(node) )
        {
            show_error(node, TgsFormat::tr("Star Shapes are not officially supported"), app::log::Info);
        }
        else if ( is_image(node) || qobject_cast<model::Bitmap*>(node) )
        {
            show_error(node, TgsFormat::tr("Images are not supported"), app::log::Error);
        }
        else if ( auto stroke = qobject_cast<model::Stroke*>(node);
                  stroke && qobject_cast<model::Gradient*>(stroke->use.get()) )
        {
            show_error(node, TgsFormat::tr("Gradient strokes are not officially supported"), app::log::Info);
        }
        else if ( auto layer = qobject_cast<model::Layer*>(node); layer && layer->mask->has_mask() )
        {
            show_error(node, TgsFormat::tr("Masks are not supported"), app::log::Error);
        }
        else if ( qobject_cast<model::Repeater*>(node) )
        {
            show_error(node, TgsFormat::tr("Repeaters are not officially supported"), app::log::Info);
        }
        else if ( qobject_cast<model::InflateDeflate*>(node) )
        {
            show_error(node, TgsFormat::tr("Inflate/Deflate is not supported"), app::log::Warning);
        }
        else if ( qobject_cast<model::OffsetPath*>(node) )
        {
            show_error(node, TgsFormat::tr("Offset Path is not supported"), app::log::Warning);
        }
        else if ( qobject_cast<model::ZigZag*>(node) )
        {
            show_error(node, TgsFormat::tr("ZigZag is not supported"), app::log::Warning);
        }
    }

    using ValidationVisitor::on_visit;
};

class DiscordVisitor : public ValidationVisitor
{
public:
    explicit DiscordVisitor(LottieFormat* format)
        : ValidationVisitor(format, QSize(discord_side, discord_side), {60}, 0)
    {}

protected:
    void on_visit(model::DocumentNode* node) override
    {
        if ( is_image(node) )
            show_error(node, LottieFormat::tr("Images are not supported"), app::log::Error);
    }

    using ValidationVisitor::on_visit;
};

} // namespace

void TgsFormat::validate(model::Document* document, model::Composition* composition)
{
    TgsVisitor(this).visit(document, composition, false);
}

void validate_discord(model::Document* document, model::Composition* composition, LottieFormat* format)
{
    DiscordVisitor(format).visit(document, composition, false);
}

bool TgsFormat::on_open(QIODevice& device, const QString&, model::Document* document, const QVariantMap&)
{
    const QByteArray data = device.readAll();
    // Some tools write stickers as the bare Lottie text; the content, not the
    // extension, says which one a file is.
    if ( is_plain_json(data) )
    {
        warning(tr("The sticker is plain JSON rather than gzip: opening it as Lottie"));
        return load_json(data, document, device_folder(device));
    }

    // Another kind of file under the sticker's name (an After Effects project, a picture)
    // is said to be one, not reported by what the decompression makes of it.
    if ( !utils::gzip::is_compressed(data) )
    {
        error(tr("The file is neither a gzip-compressed sticker nor Lottie JSON"));
        return false;
    }

    QByteArray json;
    // Corrupt, truncated or oversized data stops here: importing part of a sticker would
    // pass off a damaged file as a good one.
    if ( !utils::gzip::decompress(data, json, [this](const QString& message) { error(message); }) )
        return false;
    return load_json(json, document, device_folder(device));
}

bool TgsFormat::on_save(QIODevice& device, const QString&, model::Composition* composition, const QVariantMap&)
{
    // Findings are reported but do not stop the save: the editor and the command line
    // still produce the file, and the messages say what a platform would refuse.
    validate(composition->document(), composition);

    QCborMap json = to_json(composition, true, true, {});
    json[QLatin1String("tgs")] = 1;
    const QByteArray text = cbor_write_json(json, true);

    unsigned int compressed_size = 0;
    const bool ok = utils::gzip::compress(text, device, [this](const QString& message) { error(message); }, 9,
                                          &compressed_size);
    if ( ok )
    {
        const double size = compressed_size / kib;
        if ( size > max_kib )
            error(tr("File too large: %1k, should be under 64k").arg(size));
    }
    return ok;
}

} // namespace orvanth::io::lottie
