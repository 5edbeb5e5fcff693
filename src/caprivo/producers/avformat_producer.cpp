/*
 * Decodes a media file into the picture and stereo samples of one requested frame. open picks the
 * best video and audio streams, sets up their decoders and publishes the file's format as
 * properties. fetch either reads on or seeks through restart_at; read_packet then feeds packets to
 * the decoders, and receive sorts their output into the pictures and samples queues. Video and
 * audio share one reading position, so a search for one can also fill the queue of the other.
 * fetch holds the mutex, and the helpers rely on it.
 */
#include "caprivo/producers/avformat_producer.hpp"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace caprivo {

namespace {

// Reading on from the last frame beats a seek for short hops forward.
constexpr int max_forward_decode = 50;

// Returns a decoder owned by the caller, or null when the codec is unknown, rejects the parameters
// or fails to open. avcodec_free_context nulls the pointer, which is why the last failure can
// share the final return.
AVCodecContext* open_decoder(AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if ( !codec )
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if ( avcodec_parameters_to_context(context, stream->codecpar) < 0 )
    {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->thread_count = 0;
    context->pkt_timebase = stream->time_base;
    if ( avcodec_open2(context, codec, nullptr) < 0 )
        avcodec_free_context(&context);
    return context;
}

} // namespace

AvformatProducer::AvformatProducer(caprivo_profile profile) : Producer(profile)
{
    set_text("caprivo_service", "avformat");
}

// The unique_ptr destroys the half-built producer on each early return, and the destructor
// releases what was opened by then. One undecodable stream is not a failure: its index becomes -1
// and the other carries on.
AvformatProducer* AvformatProducer::open(caprivo_profile profile, const std::string& path, std::string& error)
{
    std::unique_ptr<AvformatProducer> self(new AvformatProducer(profile));
    self->set_text("resource", path);
    if ( avformat_open_input(&self->format, path.c_str(), nullptr, nullptr) < 0 )
    {
        error = "cannot open \"" + path + "\"";
        return nullptr;
    }
    if ( avformat_find_stream_info(self->format, nullptr) < 0 )
    {
        error = "cannot read the streams of \"" + path + "\"";
        return nullptr;
    }
    self->video_stream = av_find_best_stream(self->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    self->audio_stream = av_find_best_stream(self->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if ( self->video_stream >= 0 )
    {
        AVStream* stream = self->format->streams[self->video_stream];
        self->video_decoder = open_decoder(stream);
        if ( !self->video_decoder )
            self->video_stream = -1;
        else
        {
            // r_frame_rate stands in when the average is unknown; if the rate chosen is not valid,
            // the rate properties stay unset here.
            AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            AVRational sar = av_guess_sample_aspect_ratio(self->format, stream, nullptr);
            self->set_text("width", std::to_string(self->video_decoder->width));
            self->set_text("height", std::to_string(self->video_decoder->height));
            if ( rate.num > 0 && rate.den > 0 )
            {
                self->set_text("frame_rate_num", std::to_string(rate.num));
                self->set_text("frame_rate_den", std::to_string(rate.den));
            }
            self->set_text("sample_aspect_num", std::to_string(sar.num > 0 ? sar.num : 1));
            self->set_text("sample_aspect_den", std::to_string(sar.den > 0 ? sar.den : 1));
            self->set_text("colorspace", self->video_decoder->colorspace == AVCOL_SPC_BT709 ? "709" : "601");
        }
    }
    if ( self->audio_stream >= 0 )
    {
        self->audio_decoder = open_decoder(self->format->streams[self->audio_stream]);
        if ( self->audio_decoder )
        {
            // Whatever the file holds, its sound becomes interleaved 16-bit stereo at audio_rate,
            // so sample positions can be counted at one rate.
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if ( swr_alloc_set_opts2(&self->resampler, &stereo, AV_SAMPLE_FMT_S16, audio_rate,
                                     &self->audio_decoder->ch_layout, self->audio_decoder->sample_fmt,
                                     self->audio_decoder->sample_rate, 0, nullptr) < 0
                 || swr_init(self->resampler) < 0 )
                avcodec_free_context(&self->audio_decoder);
        }
        if ( !self->audio_decoder )
            self->audio_stream = -1;
    }
    if ( self->video_stream < 0 && self->audio_stream < 0 )
    {
        error = "\"" + path + "\" holds no stream that can be decoded";
        return nullptr;
    }

    double seconds = 0;
    if ( self->format->duration != AV_NOPTS_VALUE && self->format->duration > 0 )
        seconds = double(self->format->duration) / AV_TIME_BASE;
    // Rounds to the nearest whole frame: 10.01 seconds at 25 frames per second is 250.25, which
    // gives 250. An unknown duration gives 0.
    const int frames = int(std::floor(seconds * self->fps() + 0.5));
    self->set_text("length", std::to_string(frames));
    self->packet = av_packet_alloc();
    self->decoded = av_frame_alloc();
    return self.release();
}

AvformatProducer::~AvformatProducer()
{
    for ( AVFrame* frame : pictures )
        av_frame_free(&frame);
    av_frame_free(&current);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&video_decoder);
    avcodec_free_context(&audio_decoder);
    swr_free(&resampler);
    sws_freeContext(scaler);
    avformat_close_input(&format);
}

// Seconds from the start of the stream, not the raw timestamp: with a time base of 1/90000 and a
// start of 9000, 99000 gives 1.0. A frame without a timestamp counts as 0.
double AvformatProducer::video_time(const AVFrame* frame) const
{
    AVStream* stream = format->streams[video_stream];
    std::int64_t pts = frame->best_effort_timestamp;
    if ( pts == AV_NOPTS_VALUE )
        pts = frame->pts;
    if ( pts == AV_NOPTS_VALUE )
        return 0;
    if ( stream->start_time != AV_NOPTS_VALUE )
        pts -= stream->start_time;
    return double(pts) * av_q2d(stream->time_base);
}

// Takes the frames the decoder has ready, which makes room for the next packet. End of file comes
// after a null packet has started the drain, and it sets the done flag for that stream.
void AvformatProducer::receive(AVCodecContext* decoder, bool video)
{
    while ( true )
    {
        const int result = avcodec_receive_frame(decoder, decoded);
        if ( result == AVERROR_EOF )
        {
            (video ? video_done : audio_done) = true;
            if ( !video && resampler )
            {
                // Whatever the resampler still holds belongs at the end.
                const int left = swr_get_out_samples(resampler, 0);
                if ( left > 0 && samples_start >= 0 )
                {
                    std::vector<int16_t> tail(std::size_t(left) * audio_channels);
                    auto* out = reinterpret_cast<std::uint8_t*>(tail.data());
                    const int got = swr_convert(resampler, &out, left, nullptr, 0);
                    if ( got > 0 )
                        samples.insert(samples.end(), tail.begin(), tail.begin() + got * audio_channels);
                }
            }
            return;
        }
        // This includes AVERROR(EAGAIN), where the decoder needs another packet, so the done flag
        // stays unset.
        if ( result < 0 )
            return;
        if ( video )
        {
            // The clone holds its own reference, so the picture outlives the unref of decoded
            // below; the queue owns it.
            pictures.push_back(av_frame_clone(decoded));
        }
        else
        {
            // The first frame after opening or a seek fixes where samples begin on the timeline;
            // later frames are appended without a look at their timestamps.
            if ( samples_start < 0 )
            {
                AVStream* stream = format->streams[audio_stream];
                std::int64_t pts = decoded->best_effort_timestamp;
                if ( pts != AV_NOPTS_VALUE && stream->start_time != AV_NOPTS_VALUE )
                    pts -= stream->start_time;
                const double seconds = pts == AV_NOPTS_VALUE ? 0.0 : double(pts) * av_q2d(stream->time_base);
                samples_start = std::int64_t(std::llround(seconds * audio_rate));
            }
            // room is an upper bound per channel. The vector is grown to it and then cut to what
            // was converted; a failed conversion cuts it back to old.
            const int room = swr_get_out_samples(resampler, decoded->nb_samples);
            const std::size_t old = samples.size();
            samples.resize(old + std::size_t(std::max(room, 0)) * audio_channels);
            auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + old);
            const int got = swr_convert(resampler, &out, room, const_cast<const std::uint8_t**>(decoded->extended_data),
                                        decoded->nb_samples);
            samples.resize(old + std::size_t(std::max(got, 0)) * audio_channels);
        }
        av_frame_unref(decoded);
    }
}

// Returns true when a packet was read, even if it gave no output. At the end it drains the
// decoders, because they can hold back frames, and returns false until restart_at clears
// demux_done.
bool AvformatProducer::read_packet()
{
    if ( demux_done )
        return false;
    if ( av_read_frame(format, packet) < 0 )
    {
        demux_done = true;
        if ( video_decoder )
        {
            avcodec_send_packet(video_decoder, nullptr);
            receive(video_decoder, true);
        }
        if ( audio_decoder )
        {
            avcodec_send_packet(audio_decoder, nullptr);
            receive(audio_decoder, false);
        }
        return false;
    }
    // Packet indexes start at 0, so a stream disabled with -1 matches nothing and its packets are
    // skipped.
    if ( packet->stream_index == video_stream )
    {
        if ( avcodec_send_packet(video_decoder, packet) >= 0 )
            receive(video_decoder, true);
    }
    else if ( packet->stream_index == audio_stream )
    {
        if ( avcodec_send_packet(audio_decoder, packet) >= 0 )
            receive(audio_decoder, false);
    }
    av_packet_unref(packet);
    return true;
}

// Drops all that was decoded around the old position, or it would be taken for the new one. The
// flush also lets a decoder run again after a drain.
void AvformatProducer::restart_at(double seconds)
{
    // The target is on the file's own clock in AV_TIME_BASE units: 2 seconds in a file starting at
    // 500000 gives 2500000. The backward flag aims at or before it, so fetch can decode up to the
    // wanted picture.
    const std::int64_t target = std::int64_t(seconds * AV_TIME_BASE)
        + (format->start_time != AV_NOPTS_VALUE ? format->start_time : 0);
    av_seek_frame(format, -1, target, AVSEEK_FLAG_BACKWARD);
    if ( video_decoder )
        avcodec_flush_buffers(video_decoder);
    if ( audio_decoder )
        avcodec_flush_buffers(audio_decoder);
    for ( AVFrame* frame : pictures )
        av_frame_free(&frame);
    pictures.clear();
    av_frame_free(&current);
    samples.clear();
    samples_start = -1;
    demux_done = video_done = audio_done = false;
    if ( resampler )
    {
        swr_close(resampler);
        swr_init(resampler);
    }
}

// Appends window.count samples per channel, with silence where the file has none. For start 1000,
// count 500 and 600 samples held from 1200, the first 200 are silent, 300 are copied, and those
// 300 are then dropped, so samples_start becomes 1500.
void AvformatProducer::fill_audio(const AudioWindow& window, std::vector<int16_t>& audio)
{
    const std::int64_t end = window.start + window.count;
    while ( audio_stream >= 0 && !audio_done
            && (samples_start < 0 || samples_start + std::int64_t(samples.size() / audio_channels) < end) )
        if ( !read_packet() && demux_done && audio_done )
            break;
    const std::size_t base = audio.size();
    audio.resize(base + std::size_t(window.count) * audio_channels, 0);
    if ( samples_start < 0 )
        return;
    const std::int64_t have_end = samples_start + std::int64_t(samples.size() / audio_channels);
    const std::int64_t from = std::max(window.start, samples_start);
    const std::int64_t to = std::min(end, have_end);
    if ( to > from )
        std::copy(samples.begin() + std::ptrdiff_t((from - samples_start) * audio_channels),
                  samples.begin() + std::ptrdiff_t((to - samples_start) * audio_channels),
                  audio.begin() + std::ptrdiff_t(base + std::size_t(from - window.start) * audio_channels));
    // Samples before the end of this frame are spent.
    if ( end > samples_start )
    {
        const std::int64_t drop = std::min<std::int64_t>(end - samples_start, have_end - samples_start);
        samples.erase(samples.begin(), samples.begin() + std::ptrdiff_t(drop * audio_channels));
        samples_start += drop;
    }
}

bool AvformatProducer::fetch(int frame, const FrameRequest& request, Frame& out)
{
    std::lock_guard lock(mutex);
    const double seconds = double(frame) * profile.frame_rate_den / profile.frame_rate_num;
    // From last_frame 100, frames 100 to 150 are reached by reading on, while 99 or 151 restart. A
    // negative last_frame holds no position, so even frame 0 restarts.
    const bool forward = frame >= last_frame && frame - last_frame <= max_forward_decode && last_frame >= 0;
    if ( !forward && !(frame == 0 && last_frame < 0) )
        restart_at(seconds);
    else if ( frame == 0 && last_frame < 0 )
        restart_at(0);
    last_frame = frame;

    if ( video_stream >= 0 && request.video )
    {
        // A quarter of a frame absorbs timestamp rounding. At 25 frames per second, frame 10 is at
        // 0.40 and the limit is 0.41, so a picture at 0.40 is taken and one at 0.44 waits for the
        // next frame.
        const double tolerance = 0.25 * profile.frame_rate_den / profile.frame_rate_num;
        while ( true )
        {
            if ( !pictures.empty() )
            {
                // Each picture within the limit replaces current, so the last one wins. With no
                // current, a later picture is taken too, and the search stops there.
                if ( video_time(pictures.front()) <= seconds + tolerance || !current )
                {
                    const bool future = video_time(pictures.front()) > seconds + tolerance;
                    av_frame_free(&current);
                    current = pictures.front();
                    pictures.pop_front();
                    if ( future )
                        break;
                    continue;
                }
                break;
            }
            if ( video_done )
                break;
            if ( !read_packet() && demux_done && pictures.empty() )
                break;
        }
        // current is kept between calls, so a frame with no new picture repeats the last one.
        if ( current )
        {
            if ( !convert_image(current, request, out.image, scaler) )
                return false;
        }
        else
        {
            // Past the last picture of a file with no video left: black.
            out.image = av_frame_alloc();
            out.image->format = request.format;
            out.image->width = request.width;
            out.image->height = request.height;
            if ( av_frame_get_buffer(out.image, 0) < 0 )
                return false;
            av_frame_make_writable(out.image);
            // In planar YUV 128 is neutral chroma, so zero luma shows no tint. RGBA is zero
            // throughout, alpha included.
            for ( int plane = 0; plane < 4 && out.image->data[plane]; ++plane )
                std::fill_n(out.image->data[plane], std::size_t(out.image->linesize[plane])
                            * std::size_t(plane == 0 ? request.height : (request.height + 1) / 2),
                            std::uint8_t(plane == 0 || request.format == AV_PIX_FMT_RGBA ? 0 : 128));
        }
    }
    if ( request.audio )
        fill_audio(audio_window(frame, profile.frame_rate_num, profile.frame_rate_den), out.audio);
    return true;
}

} // namespace caprivo
