#pragma once
// "LAV Video decoder": compressed video in ("In"), NV12 / YV12 / RGB32 / RGB24 pictures out ("Out").
#include "filters/decoding/DecoderFilter.h"
#include "filters/video/FrameWriter.h"
#include "filters/video/VideoDecoder.h"
#include "filters/video/VideoSettings.h"

#include <optional>

class VideoDecoderFilter final : public DecoderFilter, public VideoSettingsHolder {
public:
    VideoDecoderFilter();

    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(DecoderFilter)

    HRESULT CheckInputType(const AM_MEDIA_TYPE* in) override;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    // Above kSkippingRate a segment's pictures that nothing refers to are not decoded, so that
    // decoding keeps up with the clock.
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    static constexpr double kSkippingRate = 1.5;

private:
    ~VideoDecoderFilter() override = default;

    HRESULT DecodePacket(const CompressedPacket& packet) override;
    HRESULT DrainDecoder() override;
    void ResetDecoder() override;

    // The pictures as the stream's parameters describe them, before any is decoded.
    PictureShape StreamShape(const VideoSettings& settings) const;
    PictureShape ShapeOf(const AVFrame& frame) const;
    AVRational AspectOf(AVRational pictureSar) const;
    void DeliverPicture(const DecodedPicture& picture);
    // Offers downstream a type for a picture whose size or aspect changed; false when refused.
    bool ProposeType(const PictureShape& shape);
    static bool BufferFits(IMemAllocator* allocator, int32_t size);

    ParametersPtr params_;  // of the connected input
    AVRational frameRate_{0, 1};
    PictureOrientation orientation_;  // of the connected input

    // Streaming state: set in StartStreaming, then only touched on the streaming thread.
    VideoSettings running_;
    VideoDecoder decoder_;
    FrameWriter writer_;
    PictureShape connectedShape_;               // what the output type says
    PictureShape refusedShape_;                 // last shape downstream refused, not offered again
    std::optional<OutputLayout> layout_;        // what the buffers hold
    std::optional<AM_MEDIA_TYPE> pendingType_;  // goes out with the next sample
    HRESULT deliveryResult_ = S_OK;
};
