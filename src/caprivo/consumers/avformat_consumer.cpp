/*
 * Turns the frames handed over by the playback thread into one encoded file. Opening picks the
 * container, then the codecs, then writes the header, because the header needs finished streams.
 * After that each frame goes to the video encoder directly, while its audio passes through a
 * converter and a fifo that cuts it to the size the encoder wants. Both encoders share one packet
 * and one write path. At the end the fifo and encoders are drained before the trailer is written,
 * and header_written tells whether there is a file to finish.
 */
#include "caprivo/consumers/avformat_consumer.hpp"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
}

#include "caprivo/core/log.hpp"

namespace caprivo {

namespace {

std::string av_error(int code)
{
    char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buffer, sizeof buffer);
    return buffer;
}

/// "2M", "500k" or a plain number of bits a second.
std::int64_t parse_rate(const std::string& text)
{
    // Zero stands for "not set": the callers then leave the encoder's own default bit rate alone.
    if ( text.empty() )
        return 0;
    char* end = nullptr;
    // strtod stops at the suffix, so "1.5M" gives 1.5 with end at the M, and the result is
    // 1500000. Suffixes are decimal, not powers of 1024.
    double value = std::strtod(text.c_str(), &end);
    if ( *end == 'k' || *end == 'K' )
        value *= 1000;
    else if ( *end == 'M' || *end == 'm' )
        value *= 1000000;
    return std::int64_t(value);
}

// Writes one YAML document. The set has already sorted the names and dropped duplicates.
void print_list(const char* title, const std::set<std::string>& names)
{
    std::printf("---\n%s:\n", title);
    for ( const auto& name : names )
        std::printf("  - %s\n", name.c_str());
    std::printf("...\n");
    // Standard output is usually buffered in blocks when it goes to a pipe, so without this a
    // reader could wait for the list.
    std::fflush(stdout);
}

/// The properties the consumer, its base and the program driving it read themselves;
/// every other text property is an option for the encoders.
const std::set<std::string> own_properties = {
    "caprivo_service", "target", "real_time", "refresh", "f", "vcodec", "acodec", "vb", "ab", "g", "qscale",
    "pix_fmt", "vn", "an", "audio_off", "in", "out", "scale", "progress", "silent", "window_width", "window_height",
};

} // namespace

/// The encoder options of the consumer ("preset=veryfast", "crf=20", "movflags=+faststart"),
/// offered to each codec and then to the muxer, each of which takes the ones it knows.
class AvformatConsumer::EncoderOptions
{
public:
    explicit EncoderOptions(const caprivo_properties_s& consumer)
    {
        for ( auto& [name, value] : consumer.texts() )
        {
            if ( own_properties.count(name) )
                continue;
            // Every option starts as untaken and is struck off by the first codec or muxer that
            // uses it.
            untaken.insert(name);
            options.emplace_back(name, value);
        }
    }

    /// Calls @p use with a dictionary of every option and marks those it took.
    template<class Use>
    int offer(Use use)
    {
        // The dictionary is built afresh for each offer, since FFmpeg removes what it uses; this
        // way an option taken by the video codec still reaches the audio codec and the muxer.
        AVDictionary* dictionary = nullptr;
        for ( const auto& [name, value] : options )
            av_dict_set(&dictionary, name.c_str(), value.c_str(), 0);
        const int result = use(&dictionary);
        // What is still in the dictionary was not recognised, so a missing name was taken. With
        // preset and movflags offered to a codec that knows only preset, preset is erased here and
        // movflags stays for the muxer.
        for ( auto name = untaken.begin(); name != untaken.end(); )
            name = av_dict_get(dictionary, name->c_str(), nullptr, 0) ? std::next(name) : untaken.erase(name);
        av_dict_free(&dictionary);
        return result;
    }

    /// A warning for each option that neither codec nor the muxer took: it had no effect.
    void warn_untaken() const
    {
        for ( const auto& name : untaken )
            log(caprivo_log_warning, "avformat: the encoders took no option \"%s\"; it is ignored", name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::string>> options;
    std::set<std::string> untaken;
};

AvformatConsumer::AvformatConsumer(caprivo_profile profile) : Consumer(profile)
{
    set_text("caprivo_service", "avformat");
    // With real_time at zero pace() returns at once, so encoding runs as fast as frames can be
    // made.
    set_text("real_time", "0");
}

// The thread must end here and not in the base destructor: it calls render() and finish() of this
// class and uses the contexts that release() frees.
AvformatConsumer::~AvformatConsumer()
{
    stop();
    release();
}

// Brings the object back to its unopened state, both before each open and on destruction. Each
// pointer ends up null, so repeated calls do nothing. The two streams belong to output and are
// freed with it.
void AvformatConsumer::release()
{
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_packet_free(&packet);
    if ( fifo )
        av_audio_fifo_free(fifo);
    fifo = nullptr;
    swr_free(&converter);
    if ( output )
    {
        // Formats flagged AVFMT_NOFILE do their own input and output, so open() made no pb for
        // them and there is none to close.
        if ( !(output->oformat->flags & AVFMT_NOFILE) )
            avio_closep(&output->pb);
        avformat_free_context(output);
        output = nullptr;
    }
}

bool AvformatConsumer::list_if_asked()
{
    const bool formats = text_copy("f") == "list";
    const bool acodecs = text_copy("acodec") == "list";
    const bool vcodecs = text_copy("vcodec") == "list";
    // Set anew on each open, so a consumer that printed a list can encode later once the property
    // has changed. While it is true, plays() is false and start() makes no thread.
    listing = formats || acodecs || vcodecs;
    if ( formats )
    {
        std::set<std::string> names;
        // The iterator keeps its place in this pointer, which has to start out null.
        void* state = nullptr;
        while ( const AVOutputFormat* format = av_muxer_iterate(&state) )
            names.insert(format->name);
        print_list("formats", names);
    }
    // The first pass lists audio encoders and the second video encoders, each only if its own
    // property asked for it.
    for ( int pass = 0; pass < 2; ++pass )
    {
        const bool want_audio = pass == 0;
        if ( want_audio ? !acodecs : !vcodecs )
            continue;
        std::set<std::string> names;
        void* state = nullptr;
        while ( const AVCodec* codec = av_codec_iterate(&state) )
            if ( av_codec_is_encoder(codec)
                 && codec->type == (want_audio ? AVMEDIA_TYPE_AUDIO : AVMEDIA_TYPE_VIDEO) )
                names.insert(codec->name);
        print_list(want_audio ? "audio_codecs" : "video_codecs", names);
    }
    return listing;
}

// A failure returns with whatever was built so far still in place; the next open() or the
// destructor releases it. header_written stays false until the end, which keeps finish() from
// writing a trailer to a half-opened file.
bool AvformatConsumer::open(std::string& error)
{
    release();
    if ( list_if_asked() )
        return true;
    if ( !has_profile )
    {
        error = "no profile to encode with";
        return false;
    }
    const std::string target = text_copy("target");
    if ( target.empty() )
    {
        error = "no target file";
        return false;
    }
    const std::string format_name = text_copy("f");
    // A null format name lets FFmpeg choose by the target's extension, so "out.mp4" needs no "f"
    // property.
    if ( avformat_alloc_output_context2(&output, nullptr, format_name.empty() ? nullptr : format_name.c_str(),
                                        target.c_str()) < 0 || !output )
    {
        error = "no container format for \"" + target + "\"";
        return false;
    }
    packet = av_packet_alloc();
    video_pts = audio_pts = 0;
    header_written = false;
    EncoderOptions options(*this);
    // Video is opened first, which makes it stream 0 whenever there is any.
    if ( !integer("vn") && !open_video(options, error) )
        return false;
    if ( !integer("an") && !integer("audio_off") && !open_audio(options, error) )
        return false;
    // Reached with both streams turned off, or when the container has no default encoder for what
    // was left on; open_video() and open_audio() count the latter as success.
    if ( !video && !audio )
    {
        error = "neither video nor audio to encode";
        return false;
    }
    if ( !(output->oformat->flags & AVFMT_NOFILE) )
    {
        // Opening for writing empties an existing file, so it waits until the codecs have opened:
        // a wrong codec name leaves the old target untouched.
        const int result = avio_open(&output->pb, target.c_str(), AVIO_FLAG_WRITE);
        if ( result < 0 )
        {
            error = "cannot open \"" + target + "\" for writing: " + av_error(result);
            return false;
        }
    }
    // The muxer comes last and may replace the time bases of the streams, which is why send()
    // reads them again for each packet.
    const int result = options.offer([this](AVDictionary** dictionary) {
        return avformat_write_header(output, dictionary);
    });
    if ( result < 0 )
    {
        error = "cannot write the header of \"" + target + "\": " + av_error(result);
        return false;
    }
    options.warn_untaken();
    header_written = true;
    return true;
}

bool AvformatConsumer::open_video(EncoderOptions& options, std::string& error)
{
    const std::string name = text_copy("vcodec");
    const AVCodec* codec = name.empty() ? avcodec_find_encoder(output->oformat->video_codec)
                                        : avcodec_find_encoder_by_name(name.c_str());
    if ( !codec && name.empty() )
        return true;
    // The lookup by name finds encoders of any kind, so the type check turns away an audio codec
    // given as "vcodec".
    if ( !codec || codec->type != AVMEDIA_TYPE_VIDEO )
    {
        error = "unknown video codec \"" + name + "\"";
        return false;
    }
    video = avcodec_alloc_context3(codec);
    video->width = profile.width;
    video->height = profile.height;
    // One tick is one frame: 25/1 frames a second gives 1/25, and video_pts can simply count
    // frames.
    video->time_base = AVRational{profile.frame_rate_den, profile.frame_rate_num};
    video->framerate = AVRational{profile.frame_rate_num, profile.frame_rate_den};
    video->sample_aspect_ratio = AVRational{profile.sample_aspect_num, profile.sample_aspect_den};
    video->thread_count = 0;
    video->colorspace = profile.colorspace == 709 ? AVCOL_SPC_BT709 : AVCOL_SPC_SMPTE170M;
    AVPixelFormat format = AV_PIX_FMT_NONE;
    const std::string wanted = text_copy("pix_fmt");
    if ( !wanted.empty() )
        format = av_get_pix_fmt(wanted.c_str());
    // An unknown "pix_fmt" name ends up here too, as if none had been given. The codec's first
    // format is used unless its list holds yuv420p, which wins wherever it stands.
    if ( format == AV_PIX_FMT_NONE && codec->pix_fmts )
    {
        format = codec->pix_fmts[0];
        for ( const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f )
            if ( *f == AV_PIX_FMT_YUV420P )
                format = *f;
    }
    video->pix_fmt = format == AV_PIX_FMT_NONE ? AV_PIX_FMT_YUV420P : format;
    if ( const std::int64_t rate = parse_rate(text_copy("vb")) )
        video->bit_rate = rate;
    // Tests for presence rather than a non-zero value, so an explicit "g=0" still reaches the
    // encoder.
    if ( has("g") )
        video->gop_size = integer("g");
    if ( has("qscale") )
    {
        video->flags |= AV_CODEC_FLAG_QSCALE;
        // FFmpeg wants quality in lambda units, 118 to one step of the scale, so "qscale=4"
        // becomes 472.
        video->global_quality = FF_QP2LAMBDA * integer("qscale");
    }
    // Containers such as MP4 keep the codec's setup data in the file header instead of in the
    // stream. The flag has to be set before the codec is opened.
    if ( output->oformat->flags & AVFMT_GLOBALHEADER )
        video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = options.offer([&](AVDictionary** dictionary) { return avcodec_open2(video, codec, dictionary); });
    if ( result < 0 )
    {
        error = "cannot open the video codec " + std::string(codec->name) + ": " + av_error(result);
        return false;
    }
    video_stream = avformat_new_stream(output, nullptr);
    video_stream->time_base = video->time_base;
    video_stream->avg_frame_rate = video->framerate;
    video_stream->sample_aspect_ratio = video->sample_aspect_ratio;
    // Copied only after avcodec_open2, which fills in the setup data and final settings that the
    // muxer needs for the header.
    avcodec_parameters_from_context(video_stream->codecpar, video);
    return true;
}

bool AvformatConsumer::open_audio(EncoderOptions& options, std::string& error)
{
    const std::string name = text_copy("acodec");
    const AVCodec* codec = name.empty() ? avcodec_find_encoder(output->oformat->audio_codec)
                                        : avcodec_find_encoder_by_name(name.c_str());
    if ( !codec && name.empty() )
        return true;
    if ( !codec || codec->type != AVMEDIA_TYPE_AUDIO )
    {
        error = "unknown audio codec \"" + name + "\"";
        return false;
    }
    audio = avcodec_alloc_context3(codec);
    audio->sample_rate = audio_rate;
    if ( codec->supported_samplerates )
    {
        // Takes audio_rate if the codec lists it, otherwise the first rate listed, and leaves the
        // resampling to the converter. The list ends with a zero.
        audio->sample_rate = codec->supported_samplerates[0];
        for ( const int* rate = codec->supported_samplerates; *rate; ++rate )
            if ( *rate == audio_rate )
                audio->sample_rate = audio_rate;
    }
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    av_channel_layout_copy(&audio->ch_layout, &stereo);
    // Prefers 16-bit samples, the format frames arrive in, when the codec offers them. An encoder
    // with only planar float gets that, and the converter changes the samples.
    audio->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    for ( const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f )
        if ( *f == AV_SAMPLE_FMT_S16 )
            audio->sample_fmt = *f;
    // One tick is one sample at the encoder's rate, so audio_pts counts samples.
    audio->time_base = AVRational{1, audio->sample_rate};
    if ( const std::int64_t rate = parse_rate(text_copy("ab")) )
        audio->bit_rate = rate;
    if ( output->oformat->flags & AVFMT_GLOBALHEADER )
        audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = options.offer([&](AVDictionary** dictionary) { return avcodec_open2(audio, codec, dictionary); });
    if ( result < 0 )
    {
        error = "cannot open the audio codec " + std::string(codec->name) + ": " + av_error(result);
        return false;
    }
    audio_stream = avformat_new_stream(output, nullptr);
    audio_stream->time_base = audio->time_base;
    avcodec_parameters_from_context(audio_stream->codecpar, audio);
    if ( swr_alloc_set_opts2(&converter, &audio->ch_layout, audio->sample_fmt, audio->sample_rate, &stereo,
                             AV_SAMPLE_FMT_S16, audio_rate, 0, nullptr) < 0
         || swr_init(converter) < 0 )
    {
        error = "cannot convert audio for " + std::string(codec->name);
        return false;
    }
    // Bridges the samples that come with a video frame and the fixed chunks many encoders demand.
    // The size is only a starting capacity, as writing to the fifo enlarges it when needed.
    fifo = av_audio_fifo_alloc(audio->sample_fmt, audio->ch_layout.nb_channels, audio_rate);
    return true;
}

// Asks only for the streams being encoded, and for images already in the encoder's pixel format,
// because render() passes them on unconverted.
FrameRequest AvformatConsumer::request() const
{
    FrameRequest r = Consumer::request();
    r.video = video != nullptr;
    r.audio = audio != nullptr;
    if ( video )
        r.format = video->pix_fmt;
    return r;
}

// Feeds one frame and writes every packet that is ready, which may be none or several since
// encoders hold frames back. A null frame tells the encoder that no more will come and drains it.
bool AvformatConsumer::send(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error)
{
    int result = avcodec_send_frame(codec, frame);
    if ( result < 0 && result != AVERROR_EOF )
    {
        error = "cannot encode: " + av_error(result);
        return false;
    }
    while ( (result = avcodec_receive_packet(codec, packet)) >= 0 )
    {
        // Converts from encoder ticks to stream ticks: pts 3 at 1/25 becomes 1536 if the stream
        // uses 1/12800.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be filled again in the next round.
        result = av_interleaved_write_frame(output, packet);
        if ( result < 0 )
        {
            error = "cannot write: " + av_error(result);
            return false;
        }
    }
    return result == AVERROR(EAGAIN) || result == AVERROR_EOF;
}

// Cuts the fifo into encoder frames. With 1920 samples arriving each time and a frame size of
// 1024, the first call sends one chunk and keeps 896; the second has 2816, sends two and keeps
// 768. With flush set, the rest goes out as a shorter last chunk.
bool AvformatConsumer::send_audio(bool flush, std::string& error)
{
    // Zero means that any length will do, and the whole fifo then goes out as one chunk.
    const int fixed = (audio->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) ? 0 : audio->frame_size;
    while ( av_audio_fifo_size(fifo) > 0 && (fixed == 0 || av_audio_fifo_size(fifo) >= fixed || flush) )
    {
        const int count = fixed ? std::min(fixed, av_audio_fifo_size(fifo)) : av_audio_fifo_size(fifo);
        AVFrame* chunk = av_frame_alloc();
        chunk->nb_samples = count;
        chunk->format = audio->sample_fmt;
        chunk->sample_rate = audio->sample_rate;
        av_channel_layout_copy(&chunk->ch_layout, &audio->ch_layout);
        if ( av_frame_get_buffer(chunk, 0) < 0 )
        {
            av_frame_free(&chunk);
            error = "out of memory for audio";
            return false;
        }
        av_audio_fifo_read(fifo, reinterpret_cast<void**>(chunk->data), count);
        chunk->pts = audio_pts;
        audio_pts += count;
        const bool ok = send(audio, audio_stream, chunk, error);
        av_frame_free(&chunk);
        if ( !ok )
            return false;
    }
    return true;
}

bool AvformatConsumer::render(Frame& frame, int, double, std::string& error)
{
    if ( video && frame.image )
    {
        // Counts encoded frames instead of using the producer's position, so timestamps keep
        // rising through seeks and reverse play. Clearing pict_type stops a type left over from
        // decoding from being forced on the encoder.
        frame.image->pts = video_pts++;
        frame.image->pict_type = AV_PICTURE_TYPE_NONE;
        if ( !send(video, video_stream, frame.image, error) )
            return false;
    }
    if ( audio && !frame.audio.empty() )
    {
        const int samples = frame.audio_samples();
        // An upper bound that includes samples held back inside the resampler; swr_convert returns
        // how many it really wrote, and only those enter the fifo.
        const int room = swr_get_out_samples(converter, samples);
        AVFrame* converted = av_frame_alloc();
        converted->nb_samples = room;
        converted->format = audio->sample_fmt;
        av_channel_layout_copy(&converted->ch_layout, &audio->ch_layout);
        converted->sample_rate = audio->sample_rate;
        av_frame_get_buffer(converted, 0);
        const auto* in = reinterpret_cast<const std::uint8_t*>(frame.audio.data());
        const int got = swr_convert(converter, converted->data, room, &in, samples);
        if ( got > 0 )
            av_audio_fifo_write(fifo, reinterpret_cast<void**>(converted->data), got);
        av_frame_free(&converted);
        if ( !send_audio(false, error) )
            return false;
    }
    return true;
}

// Called by the playback thread once its loop ends, also after a failed frame. It does nothing
// without a written header, and clearing header_written at the end makes a second call harmless.
void AvformatConsumer::finish()
{
    if ( !output || !header_written )
        return;
    std::string error;
    if ( audio )
    {
        // Leftover samples have to go in before the null frame, since an encoder accepts no input
        // after it.
        send_audio(true, error);
        send(audio, audio_stream, nullptr, error);
    }
    if ( video )
        send(video, video_stream, nullptr, error);
    const int result = av_write_trailer(output);
    // At most one failure is fired: a trailer error takes precedence over one from draining the
    // encoders.
    if ( result < 0 )
        fatal("cannot finish \"" + text_copy("target") + "\": " + av_error(result));
    else if ( !error.empty() )
        fatal(error);
    header_written = false;
    // Closes the file now rather than at release(), so it is complete once the consumer has
    // stopped. avio_closep clears pb, and the later close finds nothing to do.
    if ( !(output->oformat->flags & AVFMT_NOFILE) )
        avio_closep(&output->pb);
}

} // namespace caprivo
