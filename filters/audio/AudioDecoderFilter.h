#pragma once
// "LAV Audio decoder": compressed audio in ("In"), interleaved PCM out ("Out") in the decoder's own
// precision unless downstream only takes float or 16-bit. Kept for the life of the player: each
// medium reconnects it with a new input type.
#include "filters/audio/AudioSettings.h"
#include "filters/audio/DecoderTimeline.h"
#include "filters/audio/PcmConverter.h"
#include "filters/decoding/CodecSession.h"
#include "filters/decoding/DecoderFilter.h"
#include "filters/decoding/ShownFrom.h"

#include <optional>

class AudioDecoderFilter final : public DecoderFilter, public AudioSettingsHolder {
public:
    AudioDecoderFilter();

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

private:
    ~AudioDecoderFilter() override = default;

    HRESULT DecodePacket(const CompressedPacket& packet) override;
    HRESULT DrainDecoder() override;
    void ResetDecoder() override;

    // What the opened decoder produces, as known before its first frame.
    std::optional<PcmFormat> NativeFormat() const;
    void OnFrame(const AVFrame& frame);
    // Converts into output buffers (the frame from its sample `first` on), delivering each one
    // that fills up.
    void Write(const AVFrame* frame, int first, bool finish);
    bool EnsureBuffer();
    HRESULT DeliverPending();

    CodecSession session_;  // opened with the input connection
    std::optional<PcmFormat> native_;
    PcmFormat output_;

    // Streaming thread.
    bool autoSync_ = true;
    DecoderTimeline timeline_;
    PcmConverter converter_;
    ShownFrom shownFrom_;
    ComPtr<IMediaSample> pending_;  // the buffer being filled
    int32_t pendingCapacity_ = 0;   // in samples
    int32_t pendingSamples_ = 0;
    int64_t pendingFirst_ = 0;  // timeline count of its first sample
    HRESULT deliveryResult_ = S_OK;
};
