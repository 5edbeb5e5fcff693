#pragma once

/*
 * The FFmpeg functions video export calls, looked up in FFmpeg's shared libraries the
 * first time a video is written. Linking them instead would make every run of the
 * program (a `--version`, a Lottie conversion, the window) load and relocate FFmpeg and
 * the hundred libraries it pulls in before doing any work.
 */

#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#if LIBAVCODEC_VERSION_INT >= AV_VERSION_INT(61, 13, 100)
#define ORVANTH_AV_VERSIONED_FUNCTIONS(F) F(avcodec_get_supported_config)
#else
#define ORVANTH_AV_VERSIONED_FUNCTIONS(F)
#endif

#define ORVANTH_AV_FUNCTIONS(F) \
    F(av_d2q) F(av_dict_copy) F(av_dict_count) F(av_dict_free) F(av_dict_get) F(av_dict_set) F(av_dict_set_int) \
    F(av_dump_format) F(av_frame_alloc) F(av_frame_free) F(av_frame_get_buffer) F(av_frame_make_writable) \
    F(av_free) F(av_freep) F(av_interleaved_write_frame) F(av_log_default_callback) F(av_log_get_level) F(av_log_set_callback) \
    F(av_log_set_level) F(av_malloc) F(av_muxer_iterate) F(av_packet_alloc) F(av_packet_free) \
    F(av_packet_rescale_ts) F(av_packet_unref) F(av_strerror) F(av_write_trailer) F(avcodec_alloc_context3) \
    F(avcodec_find_encoder) F(avcodec_free_context) F(avcodec_get_name) F(avcodec_open2) \
    F(avcodec_parameters_from_context) F(avcodec_receive_packet) F(avcodec_send_frame) \
    F(avformat_alloc_output_context2) F(avformat_free_context) F(avformat_new_stream) F(avformat_write_header) \
    F(avio_alloc_context) F(avio_context_free) F(avio_flush) F(sws_freeContext) F(sws_getCachedContext) \
    F(sws_scale) ORVANTH_AV_VERSIONED_FUNCTIONS(F)

namespace orvanth::av {

/// The entry points, named as in FFmpeg.
struct Library
{
#define ORVANTH_AV_POINTER(name) decltype(&::name) name = nullptr;
    ORVANTH_AV_FUNCTIONS(ORVANTH_AV_POINTER)
#undef ORVANTH_AV_POINTER
};

/**
 * The loaded libraries, loaded on the first call; null when they are not installed or
 * lack a function, with @p error saying which.
 */
const Library* load_library(QString* error = nullptr);

/**
 * The loaded libraries, for code that only runs once the video export has loaded them
 * (through load_library()); ends the program when they cannot be loaded.
 */
const Library& lib();

} // namespace orvanth::av
