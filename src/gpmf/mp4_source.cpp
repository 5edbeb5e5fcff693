#include "gpmf/mp4_source.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

namespace {

// libavformat's MP4 demuxer hands out the sample table as it is stored, without
// applying edit lists, and reports MP4 handler "meta" tracks as data streams.
constexpr std::uint32_t handler_meta = MKTAG('m', 'e', 't', 'a');

struct Sample
{
    std::int64_t offset;
    std::uint32_t size;
};

std::uint32_t key_word(std::uint32_t key)
{
    // Keys arrive as the word whose memory bytes are the characters in order;
    // libavformat's tags are built the same way (MKTAG is little-endian order).
    unsigned char c[4];
    std::memcpy(c, &key, sizeof(c));
    return MKTAG(c[0], c[1], c[2], c[3]);
}

// "creation_time" as libavformat stores it: ISO 8601 in UTC, from the track's
// media header, already moved to the 1970 epoch.
bool parse_creation_time(const char* text, double& seconds)
{
    int year, month, day, hour, minute;
    double second;
    if ( std::sscanf(text, "%d-%d-%dT%d:%d:%lf", &year, &month, &day, &hour, &minute, &second) != 6 )
        return false;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = 0;
    seconds = double(timegm(&tm)) + second;
    return true;
}

} // namespace

struct Mp4Source
{
    AVFormatContext* format = nullptr;
    // The demuxer's own index of the metadata track, read in place: a hostile sample
    // table makes that index huge already, and a copy of it doubled the cost.
    AVStream* track = nullptr;
    std::uint32_t sample_count = 0;
    double duration = 0;
    double creation_time = 0;
    std::int64_t file_size = -1;
};

namespace {

Sample sample_at(const Mp4Source* source, std::uint32_t index)
{
    const AVIndexEntry* entry = avformat_index_get_entry(source->track, int(index));
    if ( !entry )
        return {0, 0};
    return {entry->pos, std::uint32_t(entry->size > 0 ? entry->size : 0)};
}

} // namespace

Mp4Source* OpenMP4Source(const char* name, std::uint32_t type, std::uint32_t subtype)
{
    if ( !name )
        return nullptr;
    // The demuxer's own diagnostics would end up mixed into the program's output.
    av_log_set_level(AV_LOG_QUIET);

    const AVInputFormat* mp4 = av_find_input_format("mov");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "ignore_editlist", "1", 0);
    av_dict_set(&options, "ignore_chapters", "1", 0);
    AVFormatContext* format = nullptr;
    int opened = avformat_open_input(&format, name, mp4, &options);
    av_dict_free(&options);
    if ( opened < 0 )
        return nullptr;

    AVStream* track = nullptr;
    for ( unsigned i = 0; i < format->nb_streams && !track; i++ )
    {
        AVStream* stream = format->streams[i];
        bool handler_ok = key_word(type) != handler_meta ||
                          stream->codecpar->codec_type == AVMEDIA_TYPE_DATA;
        if ( handler_ok && stream->codecpar->codec_tag == key_word(subtype) )
            track = stream;
    }
    if ( !track || !format->pb )
    {
        avformat_close_input(&format);
        return nullptr;
    }

    auto source = new Mp4Source;
    source->format = format;
    source->file_size = avio_size(format->pb);
    source->track = track;
    int entries = avformat_index_get_entries_count(track);
    source->sample_count = entries > 0 ? std::uint32_t(entries) : 0;
    // Everything but the metadata track is of no interest: keep the demuxer from
    // touching it.
    for ( unsigned i = 0; i < format->nb_streams; i++ )
        if ( format->streams[i] != track )
            format->streams[i]->discard = AVDISCARD_ALL;

    if ( track->duration > 0 && track->time_base.den > 0 && track->time_base.num > 0 )
        source->duration = double(track->duration) * track->time_base.num / track->time_base.den;
    if ( AVDictionaryEntry* created = av_dict_get(track->metadata, "creation_time", nullptr, 0) )
        parse_creation_time(created->value, source->creation_time);
    return source;
}

void CloseSource(Mp4Source* source)
{
    if ( !source )
        return;
    avformat_close_input(&source->format);
    delete source;
}

float GetDuration(const Mp4Source* source)
{
    return source ? float(source->duration) : 0.f;
}

std::uint32_t GetNumberPayloads(const Mp4Source* source)
{
    return source ? source->sample_count : 0;
}

std::uint32_t GetPayloadSize(const Mp4Source* source, std::uint32_t index)
{
    if ( !source || index >= source->sample_count )
        return 0;
    return sample_at(source, index).size;
}

std::uint32_t* GetPayload(Mp4Source* source, std::uint32_t* buffer, std::uint32_t index)
{
    if ( !source || index >= source->sample_count )
    {
        std::free(buffer);
        return nullptr;
    }
    const Sample sample = sample_at(source, index);
    // The sample table comes from the file: the payload must lie inside it.
    bool inside = sample.size > 0 && sample.offset >= 0 &&
                  (source->file_size < 0 || (sample.offset <= source->file_size &&
                                             sample.size <= source->file_size - sample.offset));
    if ( !inside )
    {
        std::free(buffer);
        return nullptr;
    }
    // Whole words, so that the buffer can be read as 32-bit entries.
    std::size_t words = (std::size_t(sample.size) + sizeof(std::uint32_t) - 1) / sizeof(std::uint32_t);
    auto resized = static_cast<std::uint32_t*>(std::realloc(buffer, words * sizeof(std::uint32_t)));
    if ( !resized )
    {
        std::free(buffer);
        return nullptr;
    }
    resized[words - 1] = 0;
    AVIOContext* io = source->format->pb;
    if ( avio_seek(io, sample.offset, SEEK_SET) != sample.offset ||
         avio_read(io, reinterpret_cast<unsigned char*>(resized), int(sample.size)) != int(sample.size) )
    {
        std::free(resized);
        return nullptr;
    }
    return resized;
}

void FreePayload(std::uint32_t* buffer)
{
    std::free(buffer);
}

std::uint32_t GetPayloadTime(const Mp4Source* source, std::uint32_t index, double* in, double* out)
{
    if ( !source || !in || !out || source->sample_count == 0 || source->duration <= 0 )
        return 1;
    double step = source->duration / double(source->sample_count);
    *in = source->creation_time + double(index) * step;
    *out = source->creation_time + double(index + 1) * step;
    return 0;
}
