// The entry points the plug-in uses from FFmpeg and the C library, bound by name at run
// time. FFmpeg's and iconv's headers give the types only; nothing here is linked.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/tx.h>
#include <libswresample/swresample.h>
}
#include <iconv.h>

// The channel-layout API (ch_layout, swr_alloc_set_opts2) came with FFmpeg 5.1 and is the
// only one left from FFmpeg 7 on.
#if LIBAVUTIL_VERSION_INT < AV_VERSION_INT(57, 24, 100)
#error "avplug needs FFmpeg 5.1 or later"
#endif

#include <memory>

// Entry points per library, as X-lists of names.
#define C2_AVFORMAT_ENTRY_POINTS(X) \
    X(avformat_alloc_context)       \
    X(avio_alloc_context)           \
    X(avio_context_free)            \
    X(avformat_open_input)          \
    X(avformat_find_stream_info)    \
    X(av_read_frame)                \
    X(av_seek_frame)                \
    X(avformat_close_input)

#define C2_AVCODEC_ENTRY_POINTS(X)   \
    X(avcodec_find_decoder)          \
    X(avcodec_alloc_context3)        \
    X(avcodec_parameters_to_context) \
    X(avcodec_open2)                 \
    X(avcodec_send_packet)           \
    X(avcodec_receive_frame)         \
    X(avcodec_flush_buffers)         \
    X(avcodec_free_context)          \
    X(av_packet_alloc)               \
    X(av_packet_unref)               \
    X(av_packet_free)

#define C2_AVUTIL_ENTRY_POINTS(X) \
    X(av_dict_get)                \
    X(av_dict_set)                \
    X(av_dict_free)               \
    X(av_malloc)                  \
    X(av_free)                    \
    X(av_frame_alloc)             \
    X(av_frame_unref)             \
    X(av_frame_free)              \
    X(av_channel_layout_default)  \
    X(av_channel_layout_copy)     \
    X(av_channel_layout_compare)  \
    X(av_channel_layout_uninit)   \
    X(av_log_set_level)           \
    X(av_get_bytes_per_sample)    \
    X(av_sample_fmt_is_planar)

#define C2_SWRESAMPLE_ENTRY_POINTS(X) \
    X(swr_alloc_set_opts2)            \
    X(swr_init)                       \
    X(swr_convert)                    \
    X(swr_get_out_samples)            \
    X(swr_free)

#define C2_ICONV_ENTRY_POINTS(X) \
    X(iconv_open)                \
    X(iconv)                     \
    X(iconv_close)

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a declaration
#define C2_AV_ENTRY_POINT_FIELD(name) decltype(&::name) name = nullptr;

struct AvApi {
    C2_AVFORMAT_ENTRY_POINTS(C2_AV_ENTRY_POINT_FIELD)
    C2_AVCODEC_ENTRY_POINTS(C2_AV_ENTRY_POINT_FIELD)
    C2_AVUTIL_ENTRY_POINTS(C2_AV_ENTRY_POINT_FIELD)
    C2_SWRESAMPLE_ENTRY_POINTS(C2_AV_ENTRY_POINT_FIELD)
    C2_ICONV_ENTRY_POINTS(C2_AV_ENTRY_POINT_FIELD)
};

// FFmpeg objects are released through a function taking the object's address; the
// releasing entry point travels with the pointer.
template <typename T>
struct AvRelease {
    void (*release)(T**) = nullptr;
    void operator()(T* object) const {
        if (release) release(&object);
    }
};
template <typename T>
using AvPtr = std::unique_ptr<T, AvRelease<T>>;

template <typename T>
AvPtr<T> MakeAvPtr(T* object, void (*release)(T**)) {
    return AvPtr<T>(object, AvRelease<T>{release});
}
