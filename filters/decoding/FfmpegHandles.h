/*
 * Each FFmpeg allocation the decoders keep is wrapped in a std::unique_ptr whose deleter calls
 * FFmpeg's matching free or unref function, so the object is released once, when its owner ends.
 * The free functions that take a pointer to a pointer get the address of the deleter's own
 * parameter, so only that local copy is cleared.
 */
#pragma once
// Owning handles for the FFmpeg objects the decoders keep.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace ffmpeg_detail {
struct CodecContextFree {
    void operator()(AVCodecContext* p) const { avcodec_free_context(&p); }
};
struct FrameFree {
    void operator()(AVFrame* p) const { av_frame_free(&p); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ParametersFree {
    void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};
// Unref drops this one reference; the buffer's data is freed only when its last reference goes.
struct BufferUnref {
    void operator()(AVBufferRef* p) const { av_buffer_unref(&p); }
};
struct SwsFree {
    void operator()(SwsContext* p) const { sws_freeContext(p); }
};
struct SwrFree {
    void operator()(SwrContext* p) const { swr_free(&p); }
};
}  // namespace ffmpeg_detail

using CodecContextPtr = std::unique_ptr<AVCodecContext, ffmpeg_detail::CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, ffmpeg_detail::FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, ffmpeg_detail::PacketFree>;
using ParametersPtr = std::unique_ptr<AVCodecParameters, ffmpeg_detail::ParametersFree>;
using BufferRefPtr = std::unique_ptr<AVBufferRef, ffmpeg_detail::BufferUnref>;
using SwsContextPtr = std::unique_ptr<SwsContext, ffmpeg_detail::SwsFree>;
using SwrContextPtr = std::unique_ptr<SwrContext, ffmpeg_detail::SwrFree>;

// These hold null when allocation fails, so callers check the result before using it.
inline FramePtr MakeFrame() { return FramePtr(av_frame_alloc()); }
inline ParametersPtr MakeParameters() { return ParametersPtr(avcodec_parameters_alloc()); }
