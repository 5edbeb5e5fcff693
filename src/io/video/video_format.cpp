#include "io/video/video_format.hpp"
#include "io/video/av_library.hpp"

#include <QColor>
#include <QFileDevice>
#include <QSize>

#include <cmath>
#include <cstring>
#include <future>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswscale/swscale.h>
}

#include "io/frame_range.hpp"
#include "io/video/av_device_io.hpp"
#include "io/video/av_dict.hpp"
#include "io/video/av_error.hpp"
#include "io/video/av_logger.hpp"
#include "io/video/av_output_stream.hpp"
#include "io/video/frame_timing.hpp"
#include "io/render_ahead.hpp"
#include "model/assets/composition.hpp"
#include "model/document.hpp"

namespace orvanth::io::video {

namespace {

/// The file and the system's reason when the file refused a write ("No space left on
/// device"), rather than the muxer's generic I/O error; empty when it did not.
QString file_write_error(QIODevice& device, const QString& filename)
{
    auto file = qobject_cast<QFileDevice*>(&device);
    if ( file && file->error() != QFileDevice::NoError )
        return VideoFormat::tr("Could not write %1: %2").arg(filename, file->errorString());
    return {};
}

constexpr long long bit_rate = 7000000;
constexpr long long default_crf = 23;
constexpr int io_buffer_size = 4096;
/// Frame rates are kept to this many steps per frame per second (29.97, 23.976).
constexpr double rate_precision = 1000;
constexpr int max_rate_term = 1000000;
const QString ffmpeg_prefix = QStringLiteral("ffmpeg:");

struct FormatContextDeleter
{
    void operator()(AVFormatContext* context) const { av::lib().avformat_free_context(context); }
};
using FormatContext = std::unique_ptr<AVFormatContext, FormatContextDeleter>;

struct FrameDeleter
{
    void operator()(AVFrame* frame) const { av::lib().av_frame_free(&frame); }
};

QStringList muxer_extensions()
{
    QStringList extensions{QStringLiteral("mp4")};
    // Without FFmpeg, saving reports why; the one extension keeps the format known.
    if ( !av::load_library() )
        return extensions;
    void* state = nullptr;
    while ( const AVOutputFormat* format = av::lib().av_muxer_iterate(&state) )
    {
        QByteArray name(format->name);
        if ( name == "webp" || name == "gif" || name == "ico" )
            continue;
        if ( format->video_codec == AV_CODEC_ID_NONE || (format->flags & (AVFMT_NOFILE | AVFMT_NEEDNUMBER)) )
            continue;
        const QString list = QString::fromUtf8(format->extensions ? format->extensions : "");
        extensions += list.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return extensions;
}

/**
 * The frame rate as a fraction: 29.97 stays 2997/100 rather than becoming 30, and
 * rates below one half do not round to 0. The float is first brought back to the
 * decimals it was typed with, or its binary error would make a fraction of huge terms.
 */
AVRational video_frame_rate(float fps)
{
    double rate = std::round(double(fps) * rate_precision) / rate_precision;
    if ( rate <= 0 )
        rate = fps;
    return av::lib().av_d2q(rate, max_rate_term);
}

QColor background_color(const QVariant& value)
{
    if ( value.metaType().id() == QMetaType::QColor )
        return value.value<QColor>();
    if ( value.canConvert<QColor>() )
        return value.value<QColor>();
    return {};
}

} // namespace

QStringList VideoFormat::extensions() const
{
    static const QStringList cache = muxer_extensions();
    return cache;
}

bool VideoFormat::can_handle_extension(const QString& extension, Direction direction) const
{
    // The full list comes from FFmpeg's muxers, which means loading FFmpeg. No muxer
    // takes the extensions of the document formats, so looking one of them up (as
    // every conversion does) leaves FFmpeg unloaded.
    static const QStringList document_extensions{
        QStringLiteral("rawr"), QStringLiteral("json"), QStringLiteral("lottie"), QStringLiteral("tgs"),
        QStringLiteral("svg"), QStringLiteral("svgz"), QStringLiteral("xml"), QStringLiteral("riv"),
        QStringLiteral("aep"), QStringLiteral("aepx"), QStringLiteral("html"), QStringLiteral("png"),
    };
    if ( document_extensions.contains(extension) )
        return false;
    return ImportExport::can_handle_extension(extension, direction);
}

std::unique_ptr<app::settings::SettingsGroup> VideoFormat::save_settings(model::Composition* composition) const
{
    using app::settings::Setting;
    return std::make_unique<app::settings::SettingsGroup>(std::vector<Setting>{
        Setting(QStringLiteral("background"), QT_TRANSLATE_NOOP("Settings", "Background"),
                QT_TRANSLATE_NOOP("Settings", "Background color"), Setting::Color, QColor(0, 0, 0, 0)),
        Setting(QStringLiteral("width"), QT_TRANSLATE_NOOP("Settings", "Width"),
                QT_TRANSLATE_NOOP("Settings", "If not 0, it will overwrite the size"),
                composition->width.get(), 0, 99999),
        Setting(QStringLiteral("height"), QT_TRANSLATE_NOOP("Settings", "Height"),
                QT_TRANSLATE_NOOP("Settings", "If not 0, it will overwrite the size"),
                composition->height.get(), 0, 99999),
        Setting(QStringLiteral("verbose"), QT_TRANSLATE_NOOP("Settings", "Verbose"),
                QT_TRANSLATE_NOOP("Settings", "Show verbose information on the conversion"), false),
    });
}

QString VideoFormat::library_version()
{
    return QStringList{
        QStringLiteral(LIBAVUTIL_IDENT),
        QStringLiteral(LIBAVFORMAT_IDENT),
        QStringLiteral(LIBAVCODEC_IDENT),
        QStringLiteral(LIBSWSCALE_IDENT),
    }.join(QStringLiteral(", "));
}

bool VideoFormat::on_save(QIODevice& device, const QString& filename, model::Composition* composition,
                          const QVariantMap& options)
{
    QString library_error;
    if ( !av::load_library(&library_error) )
    {
        error(library_error);
        return false;
    }
    av::Logger logger(this, options.value(QStringLiteral("verbose")).toBool() ? AV_LOG_INFO : AV_LOG_WARNING);

    const float first_frame = composition->animation->first_frame.get();
    const float last_frame = composition->animation->last_frame.get();
    // An empty video is no video: it must not pass for a successful export. Only whole
    // frames are shown, so a range shorter than one frame is empty too.
    if ( !(double(last_frame) - double(first_frame) >= 1) )
    {
        error(tr("No frames to render: the last frame (%1) is not a whole frame after the first frame (%2)")
              .arg(last_frame).arg(first_frame));
        return false;
    }
    QString range_error;
    if ( !FrameRange::of(*composition->animation.get(), &range_error) )
    {
        error(range_error);
        return false;
    }

    QSize size(options.value(QStringLiteral("width")).toInt(), options.value(QStringLiteral("height")).toInt());
    if ( size.width() == 0 )
        size.setWidth(composition->width.get());
    if ( size.height() == 0 )
        size.setHeight(composition->height.get());
    // Encoders need an even number of pixels on each side, at least 2.
    if ( size.width() < 2 || size.height() < 2 || size.width() > max_side || size.height() > max_side )
    {
        error(tr("Invalid video size %1x%2: each side must be from 2 to %3 pixels")
              .arg(size.width()).arg(size.height()).arg(max_side));
        return false;
    }

    const QByteArray filename_utf8 = filename.toUtf8();
    AVFormatContext* raw_context = nullptr;
    av::lib().avformat_alloc_output_context2(&raw_context, nullptr, nullptr, filename_utf8.constData());
    if ( !raw_context )
    {
        warning(tr("Could not deduce output format from file extension: using MPEG."));
        av::lib().avformat_alloc_output_context2(&raw_context, nullptr, "mpeg", filename_utf8.constData());
        if ( !raw_context )
        {
            error(tr("Could not find output format"));
            return false;
        }
    }
    FormatContext context(raw_context);

    try
    {
        av::DictWrapper metadata(&context->metadata);
        metadata["title"] = composition->name.get();
        if ( model::Document* document = composition->document() )
        {
            if ( !document->info().author.isEmpty() )
                metadata["artist"] = document->info().author;
            if ( !document->info().description.isEmpty() )
                metadata["comment"] = document->info().description;
            const QVariantMap& extra = document->metadata();
            for ( auto it = extra.begin(); it != extra.end(); ++it )
                metadata[it.key()] = it.value().toString();
        }

        const AVCodecID codec_id = context->oformat->video_codec;
        if ( codec_id == AV_CODEC_ID_NONE )
        {
            error(tr("No video codec"));
            return false;
        }

        av::Dict codec_options;
        codec_options["crf"] = default_crf;
        // libavcodec encodes on one thread unless told otherwise, and the x264 settings
        // below make that several times slower than FFmpeg's own command line, which
        // asks for a thread count chosen for the machine.
        codec_options["threads"] = "auto";
        if ( codec_id == AV_CODEC_ID_H264 )
        {
            codec_options["profile"] = "high";
            codec_options["preset"] = "veryslow";
            codec_options["tune"] = "animation";
        }
        for ( auto it = options.begin(); it != options.end(); ++it )
            if ( it.key().startsWith(ffmpeg_prefix) )
                codec_options[it.key().mid(ffmpeg_prefix.size())] = it.value().toString();

        // GIF players stretch short delays: its frames get timestamps of their own.
        const bool gif = std::strcmp(context->oformat->name, "gif") == 0;
        const FrameTiming timing = gif ? gif_frames(first_frame, last_frame, composition->fps.get())
                                       : every_frame(first_frame, last_frame, video_frame_rate(composition->fps.get()));
        if ( gif )
            codec_options["final_delay"] = static_cast<long long>(timing.final_duration());

        const QColor background = background_color(options.value(QStringLiteral("background")));
        std::vector<float> times;
        times.reserve(timing.frames.size());
        for ( const TimedFrame& frame : timing.frames )
            times.push_back(frame.time);
        // Frames are drawn on other threads while this one encodes; the threads start on
        // their copies of the document while the encoder is being set up.
        RenderAhead frames(composition, std::move(times), size, background, RenderAhead::default_threads());
        av::Video video(context.get(), codec_options, codec_id, bit_rate, size.width(), size.height(), timing.rate);

        av::lib().av_dump_format(context.get(), 0, filename_utf8.constData(), 1);

        av::DeviceIo io(&device, io_buffer_size);
        context->pb = io.context();
        // The I/O context goes before the format context; the latter must not free it.
        struct Detach
        {
            AVFormatContext* context;
            ~Detach() { context->pb = nullptr; }
        } detach{context.get()};

        int result = av::lib().avformat_write_header(context.get(), codec_options.dict());
        if ( result < 0 )
        {
            QString reason = file_write_error(device, filename);
            error(reason.isEmpty() ? tr("Error occurred when opening output file: %1").arg(av::err2str(result)) : reason);
            return false;
        }

        // Frames are counted in integers (a float time stops advancing past 2^24).
        Q_EMIT progress_max_changed(int(timing.frames.size()));
        // The conversion to the encoder's pixel format took a fifth of this thread's time:
        // each frame is converted on another thread, into one of two pictures, while the
        // one before is encoded. Frames are taken here, where a document that cannot be
        // copied is drawn.
        std::unique_ptr<AVFrame, FrameDeleter> second(
            av::Video::alloc_picture(video.codec_context->pix_fmt, video.codec_context->width,
                                     video.codec_context->height));
        if ( !second )
            throw av::Error(tr("Could not allocate video frame"));
        AVFrame* const pictures[2] = {video.frame, second.get()};
        auto convert = [&video, &frames, &pictures](std::size_t index) {
            return std::async(std::launch::async, [&video, target = pictures[index % 2], image = frames.take(index)] {
                video.fill_picture(image, target);
            });
        };
        // Declared after what it uses: a conversion left running is waited for first.
        std::future<void> converted;
        if ( !timing.frames.empty() )
            converted = convert(0);
        for ( std::size_t index = 0; index < timing.frames.size(); ++index )
        {
            converted.get();
            if ( index + 1 < timing.frames.size() )
                converted = convert(index + 1);
            AVFrame* picture = pictures[index % 2];
            picture->pts = timing.frames[index].pts;
            video.write_frame(picture);
            Q_EMIT progress(int(index));
        }

        video.write_frame(nullptr);
        result = av::lib().av_write_trailer(context.get());
        if ( result < 0 )
        {
            QString reason = file_write_error(device, filename);
            error(reason.isEmpty() ? tr("Could not finish the video: %1").arg(av::err2str(result)) : reason);
            return false;
        }
        // Writes of the I/O buffer that failed are only recorded in the context.
        av::lib().avio_flush(context->pb);
        if ( context->pb->error < 0 )
        {
            QString reason = file_write_error(device, filename);
            error(reason.isEmpty() ? tr("Could not write the video: %1").arg(av::err2str(context->pb->error)) : reason);
            return false;
        }
    }
    catch ( const av::Error& e )
    {
        QString reason = file_write_error(device, filename);
        error(reason.isEmpty() ? e.message() : reason);
        return false;
    }

    return true;
}

} // namespace orvanth::io::video
