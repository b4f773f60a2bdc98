/*
 * Wraps one libavcodec decoding context together with a reusable packet and frame. Open builds and
 * opens the context from the stream parameters and leaves the session closed on failure. Decode
 * copies each CompressedPacket into the padded packet, sends it, and passes every ready frame to
 * the handler. Drain sends the end-of-stream marker and empties the decoder, and Flush discards
 * its state. A set context_ means the session is open: each decoding call checks it first.
 */
#include "filters/decoding/CodecSession.h"

#include "platform/dshow/Types.h"

#include <cstring>

const AVCodec* CodecSession::FindDecoder(const AVCodecParameters& params)
{
    // AV_CODEC_ID_NONE is never looked up.
    return params.codec_id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(params.codec_id);
}

bool CodecSession::Open(const AVCodecParameters& params, const CodecOptions& options)
{
    // Closing first means a failed Open leaves no earlier decoder behind.
    Close();
    const AVCodec* codec = FindDecoder(params);
    if (!codec) return false;
    CodecContextPtr context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), &params) < 0) return false;
    context->pkt_timebase = AVRational{1, int(kUnitsPerSecond)};
    context->thread_count = options.threads;
    // Slice threading is always allowed; frame threading is added only on request.
    context->thread_type = FF_THREAD_SLICE | (options.frameThreads ? FF_THREAD_FRAME : 0);
    // Runs after parameters and threading are set, so it can override them, and before
    // avcodec_open2 reads them.
    if (options.prepare) options.prepare(*context);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) return false;

    packet_.reset(av_packet_alloc());
    frame_ = MakeFrame();
    if (!packet_ || !frame_) return false;
    // context_ is assigned last, so IsOpen stays false until the packet and frame exist as well.
    context_ = std::move(context);
    skipPrerollNonReference_ = options.skipPrerollNonReference;
    return true;
}

void CodecSession::Close()
{
    context_.reset();
    packet_.reset();
    frame_.reset();
}

int CodecSession::Decode(const CompressedPacket& in, const FrameHandler& onFrame)
{
    if (!context_) return AVERROR(EINVAL);
    if (!in.data || in.size == 0) return 0;  // an empty packet would mean end of stream
    av_packet_unref(packet_.get());
    // The decoders read past the end of a packet, so it gets a padded copy.
    if (av_new_packet(packet_.get(), int(in.size)) < 0) return AVERROR(ENOMEM);
    std::memcpy(packet_->data, in.data, in.size);
    packet_->pts = in.pts;
    packet_->dts = in.dts;
    packet_->duration = in.duration;
    // The flags start clear, because the packet was unreferenced and newly allocated above.
    if (in.keyFrame) packet_->flags |= AV_PKT_FLAG_KEY;
    // Frame threads take the setting with the packet, so it applies to this packet alone.
    if (skipPrerollNonReference_)
        context_->skip_frame = in.preroll || skipNonReference_ ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;

    int result = avcodec_send_packet(context_.get(), packet_.get());
    if (result == AVERROR(EAGAIN)) {
        // The decoder is full: once its frames are out, it takes the packet.
        ReceiveAll(onFrame);
        // If this second send still fails, its error is returned and the packet is dropped.
        result = avcodec_send_packet(context_.get(), packet_.get());
    }
    if (result < 0) return result;
    const int received = ReceiveAll(onFrame);
    // EAGAIN (the decoder wants more input) and EOF are normal ends of the receive loop, so they
    // count as success.
    return received == AVERROR(EAGAIN) || received == AVERROR_EOF ? 0 : received;
}

void CodecSession::Drain(const FrameHandler& onFrame)
{
    if (!context_) return;
    // If the end-of-stream packet is refused, no frames are received; the flush runs either way,
    // so the decoder accepts packets again after its EOF.
    if (avcodec_send_packet(context_.get(), nullptr) >= 0) ReceiveAll(onFrame);
    avcodec_flush_buffers(context_.get());
}

void CodecSession::Flush()
{
    if (context_) avcodec_flush_buffers(context_.get());
}

int CodecSession::ReceiveAll(const FrameHandler& onFrame)
{
    for (;;) {
        // The loop ends only on a negative result, so the return value is never a success code.
        // Each frame is unreferenced after the handler, so a handler that keeps the data must take
        // its own reference.
        const int result = avcodec_receive_frame(context_.get(), frame_.get());
        if (result < 0) return result;
        onFrame(*frame_);
        av_frame_unref(frame_.get());
    }
}
