#pragma once
// The video decoding chain without the filter around it: libavcodec (with VAAPI copy-back when
// allowed and present), then the optional deinterlacer. Pictures come out in system memory with
// their presentation time and duration in 100 ns.
#include "filters/decoding/CodecSession.h"
#include "filters/decoding/ShownFrom.h"
#include "filters/video/Deinterlacer.h"
#include "filters/video/VaapiAccel.h"
#include "platform/dshow/Types.h"

struct VideoDecoderOptions {
    int threads = 0;        // 0: one per core, frame and slice threading as libavcodec decides
    bool hardware = false;  // try VAAPI for this stream
    DeinterlaceSettings deinterlace;
    bool deinterlaceForce = false;  // also when the stream does not declare itself interlaced
};

struct DecodedPicture {
    const AVFrame& frame;
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
};

class VideoDecoder {
public:
    using PictureHandler = std::function<void(const DecodedPicture&)>;

    static bool DeclaresInterlaced(const AVCodecParameters& params);
    // Whether interlaced pictures of such a stream leave as progressive ones.
    static bool WillDeinterlace(const AVCodecParameters& params, const VideoDecoderOptions& options);
    // Whether such a stream is decoded on VAAPI (its pictures then come as NV12).
    static bool UsesHardware(const AVCodecParameters& params, const VideoDecoderOptions& options);

    // `frameRate` may be {0, 1} when unknown.
    bool Open(const AVCodecParameters& params, AVRational frameRate, const VideoDecoderOptions& options);
    void Close();
    bool IsOpen() const { return session_.IsOpen(); }
    bool UsingHardware() const { return usingHardware_; }
    // The nominal duration of one output picture; 0 when the stream does not say.
    REFERENCE_TIME OutputFrameTime() const;

    void Decode(const CompressedPacket& packet, const PictureHandler& onPicture);
    void Drain(const PictureHandler& onPicture);
    void Flush();
    // Fast playback: pictures nothing refers to are not decoded at all.
    void SkipNonReference(bool skip) { session_.SkipNonReference(skip); }

private:
    bool OpenSession(bool hardware);
    void FallBackIfHardwareBroke();
    void OnDecoded(AVFrame& frame, const PictureHandler& onPicture);
    void Emit(const AVFrame& frame, REFERENCE_TIME duration, const PictureHandler& onPicture);

    ParametersPtr params_;
    VideoDecoderOptions options_;
    CodecSession session_;
    VaapiAccel vaapi_;
    Deinterlacer deinterlacer_;
    FramePtr download_;
    REFERENCE_TIME frameTime_ = 0;
    REFERENCE_TIME nextStart_ = 0;
    ShownFrom shownFrom_;
    bool usingHardware_ = false;
    bool deinterlaces_ = false;
    bool hardwareBroke_ = false;  // set while libavcodec is calling back; acted on after
};
