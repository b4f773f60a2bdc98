/*
 * Runs one stream through CodecSession, on VAAPI when allowed and available, then through the
 * optional deinterlacer, and hands each picture with its start and stop to a callback. Open copies
 * the parameters, derives the frame time and tries a hardware session before a software one.
 * Decode and Drain pass each frame to OnDecoded, which times it, drops pictures ending before the
 * shown-from time, downloads hardware frames, and then deinterlaces or emits. A failed download
 * only sets hardwareBroke_ inside the libavcodec callback. The software session is reopened after
 * that call returns. nextStart_ carries timing forward for frames without timestamps.
 */
#include "filters/video/VideoDecoder.h"

namespace {

// Used when neither the packet nor the frame rate gives a duration.
constexpr REFERENCE_TIME kFallbackFrameTime = 40 * kUnitsPerMillisecond;

}  // namespace

bool VideoDecoder::DeclaresInterlaced(const AVCodecParameters& params)
{
    // An unknown field order counts as not interlaced.
    return params.field_order != AV_FIELD_UNKNOWN && params.field_order != AV_FIELD_PROGRESSIVE;
}

bool VideoDecoder::WillDeinterlace(const AVCodecParameters& params, const VideoDecoderOptions& options)
{
    // Mode 0 turns deinterlacing off. With force, undeclared streams are deinterlaced too.
    return options.deinterlace.mode != 0 && (options.deinterlaceForce || DeclaresInterlaced(params));
}

bool VideoDecoder::Open(const AVCodecParameters& params, AVRational frameRate, const VideoDecoderOptions& options)
{
    Close();
    params_ = MakeParameters();
    if (!params_ || avcodec_parameters_copy(params_.get(), &params) < 0) return false;
    options_ = options;
    // Frame time is units per second times den over num. At 25/1 this gives 400,000. Without a
    // valid rate it is 0.
    frameTime_ = frameRate.num > 0 && frameRate.den > 0 ? av_rescale(kUnitsPerSecond, frameRate.den, frameRate.num) : 0;
    deinterlaces_ = WillDeinterlace(params, options);
    deinterlacer_.Configure(options.deinterlace);
    download_ = MakeFrame();
    if (!download_) return false;

    // The device is opened only for a stream that qualifies. If the device or the hardware session
    // fails to open, the software session is tried.
    const bool tryHardware = UsesHardware(params, options) && vaapi_.OpenDevice();
    return (tryHardware && OpenSession(true)) || OpenSession(false);
}

bool VideoDecoder::UsesHardware(const AVCodecParameters& params, const VideoDecoderOptions& options)
{
    const AVCodec* codec = CodecSession::FindDecoder(params);
    return options.hardware && codec && VaapiAccel::Supports(*codec) && VaapiAccel::DeviceAvailable();
}

bool VideoDecoder::OpenSession(bool hardware)
{
    CodecOptions codecOptions;
    // Hardware sessions use one thread and no frame threading. Software sessions use the
    // configured thread count.
    codecOptions.threads = hardware ? 1 : options_.threads;
    codecOptions.frameThreads = !hardware;
    codecOptions.skipPrerollNonReference = true;
    // The callback captures this, so the context is attached to this decoder's own VAAPI device.
    if (hardware) codecOptions.prepare = [this](AVCodecContext& context) { vaapi_.Attach(context); };
    usingHardware_ = hardware;
    return session_.Open(*params_, codecOptions);
}

void VideoDecoder::Close()
{
    session_.Close();
    deinterlacer_.Reset();
    params_.reset();
    usingHardware_ = false;
    // Timing and skipping state start over, so the next open begins with nothing emitted.
    nextStart_ = 0;
    emitted_ = false;
    shownFrom_.Reset();
}

REFERENCE_TIME VideoDecoder::OutputFrameTime() const
{
    // At field rate each field becomes a picture, so the nominal duration halves.
    return deinterlaces_ && options_.deinterlace.fieldRate ? frameTime_ / 2 : frameTime_;
}

void VideoDecoder::Decode(const CompressedPacket& packet, const PictureHandler& onPicture)
{
    // Noted before decoding, so frames coming out of this packet are compared against an
    // up-to-date time.
    shownFrom_.Note(packet);
    // Non-reference pictures are skipped only once something has been emitted, so the first
    // picture after opening or flushing is always decoded.
    session_.SkipNonReference(skipNonReference_ && emitted_);
    session_.Decode(packet, [&](AVFrame& frame) { OnDecoded(frame, onPicture); });
    FallBackIfHardwareBroke();
}

void VideoDecoder::FallBackIfHardwareBroke()
{
    // Decoding goes on in software from the next key frame.
    if (hardwareBroke_) OpenSession(false);
    // The flag is cleared whether or not the software session was reopened.
    hardwareBroke_ = false;
}

void VideoDecoder::Drain(const PictureHandler& onPicture)
{
    session_.Drain([&](AVFrame& frame) { OnDecoded(frame, onPicture); });
    FallBackIfHardwareBroke();
    // The deinterlacer is drained after the codec, so the fields it still holds come last. Their
    // duration falls back to 40 ms when the stream gives none.
    const REFERENCE_TIME duration = OutputFrameTime() > 0 ? OutputFrameTime() : kFallbackFrameTime;
    deinterlacer_.Drain([&](AVFrame& frame) { Emit(frame, duration, onPicture); });
}

void VideoDecoder::Flush()
{
    session_.Flush();
    emitted_ = false;
    shownFrom_.Reset();
    deinterlacer_.Reset();
}

void VideoDecoder::OnDecoded(AVFrame& decoded, const PictureHandler& onPicture)
{
    // Duration comes from the packet, then the frame rate, then 40 ms. repeat_pict adds half a
    // duration per step, but only when the packet gave none: 400,000 with repeat_pict 1 becomes
    // 600,000.
    REFERENCE_TIME duration = decoded.pkt_duration > 0 ? decoded.pkt_duration : frameTime_;
    if (duration <= 0) duration = kFallbackFrameTime;
    if (decoded.repeat_pict > 0 && decoded.pkt_duration <= 0) duration += duration * decoded.repeat_pict / 2;
    // A frame without a timestamp starts where the previous one ended.
    const int64_t start = decoded.best_effort_timestamp != AV_NOPTS_VALUE ? decoded.best_effort_timestamp : nextStart_;
    if (start + duration <= shownFrom_.Time()) {
        // Over before the segment start (decoded on the way to a seek's target): no download,
        // deinterlacing or writing for a picture nobody sees.
        nextStart_ = start + duration;
        return;
    }

    AVFrame* frame = &decoded;
    if (VaapiAccel::IsHardwareFrame(decoded)) {
        // A failed download drops this picture and flags the hardware as broken for
        // FallBackIfHardwareBroke.
        if (!VaapiAccel::Download(decoded, *download_)) {
            hardwareBroke_ = true;
            return;
        }
        frame = download_.get();
    }
    // The chosen start is written into pts so that the deinterlacer and Emit see the same time.
    frame->pts = start;

    // Once the deinterlacer has started, every later frame goes through it, not only those flagged
    // interlaced.
    const bool deinterlace = deinterlaces_ && (deinterlacer_.Started() || frame->interlaced_frame);
    if (deinterlace) {
        const REFERENCE_TIME fieldDuration = options_.deinterlace.fieldRate ? duration / 2 : duration;
        // When Push returns true it has taken the frame and emits through the callback. Otherwise
        // the frame is emitted unchanged below.
        if (deinterlacer_.Push(*frame, [&](AVFrame& out) { Emit(out, fieldDuration, onPicture); })) return;
    }
    Emit(*frame, duration, onPicture);
}

void VideoDecoder::Emit(const AVFrame& frame, REFERENCE_TIME duration, const PictureHandler& onPicture)
{
    // Deinterlacer output without a pts continues from where the last emitted picture ended.
    const REFERENCE_TIME start = frame.pts != AV_NOPTS_VALUE ? frame.pts : nextStart_;
    nextStart_ = start + duration;
    emitted_ = true;
    onPicture(DecodedPicture{frame, start, start + duration});
}
