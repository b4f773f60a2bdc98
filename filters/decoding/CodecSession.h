#pragma once
// One libavcodec decoder: opened from the stream's codec parameters, fed compressed packets with
// times in 100 ns (the packet time base is 1/10,000,000, so frame times come out in 100 ns too).
#include "filters/decoding/CompressedPacket.h"
#include "filters/decoding/FfmpegHandles.h"

#include <functional>

struct CodecOptions {
    int threads = 1;            // 0: libavcodec picks one per core
    bool frameThreads = false;  // allow frame threading besides slice threading
    // Preroll packets' pictures nothing refers to are not decoded at all (video).
    bool skipPrerollNonReference = false;
    // Last chance to adjust the context before it is opened (hardware device, get_format).
    std::function<void(AVCodecContext&)> prepare;
};

class CodecSession {
public:
    using FrameHandler = std::function<void(AVFrame&)>;

    // The decoder libavcodec has for the stream, or null.
    static const AVCodec* FindDecoder(const AVCodecParameters& params);

    // False when there is no decoder or it does not open; the session is then closed.
    bool Open(const AVCodecParameters& params, const CodecOptions& options);
    void Close();
    bool IsOpen() const { return context_ != nullptr; }
    const AVCodecContext* Context() const { return context_.get(); }

    // Feeds one packet; each frame that becomes ready goes to `onFrame` (the frame is only
    // borrowed for the call). Returns a negative AVERROR for a broken packet, which the caller may
    // ignore: decoding resumes with the next packet.
    int Decode(const CompressedPacket& packet, const FrameHandler& onFrame);
    // End of stream: hands out every frame still held, then makes the decoder ready for more.
    void Drain(const FrameHandler& onFrame);
    // Drops everything held (after a seek).
    void Flush();
    // With skipPrerollNonReference: every picture nothing refers to is left undecoded, shown or
    // not (fast playback), from the next packet on.
    void SkipNonReference(bool skip) { skipNonReference_ = skip; }

private:
    int ReceiveAll(const FrameHandler& onFrame);

    CodecContextPtr context_;
    bool skipPrerollNonReference_ = false;
    bool skipNonReference_ = false;
    PacketPtr packet_;
    FramePtr frame_;
};
