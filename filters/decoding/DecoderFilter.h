#pragma once
// The transform filter both decoders are: one compressed sample in, any number of decoded samples
// out, delivered on the upstream streaming thread. Flushes and new segments reset the decoder;
// end of stream drains it before passing on.
#include "filters/decoding/CodecSwitches.h"
#include "filters/decoding/CompressedPacket.h"
#include "filters/decoding/FfmpegHandles.h"
#include "platform/dshow/base/TransformFilter.h"

class DecoderFilter : public TBCTransformFilter {
public:
    DecoderFilter(const CLSID& clsid, std::string objectName, const GUID& majorType);

    HRESULT Receive(IMediaSample* in) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

protected:
    // Streaming thread, receive lock held.
    virtual HRESULT DecodePacket(const CompressedPacket& packet) = 0;
    virtual HRESULT DrainDecoder() = 0;
    // Receive lock held, streaming thread idle.
    virtual void ResetDecoder() = 0;

    // S_OK when the type is a compressed stream of our major type whose codec libavcodec decodes
    // and `codecs` allows; fills `params` when given.
    HRESULT CheckCompressedType(const AM_MEDIA_TYPE* type, const CodecSwitches& codecs,
                                AVCodecParameters* params = nullptr, AVRational* frameRate = nullptr) const;

    // Marks the sample (discontinuity after a flush or an upstream gap, sync point) and sends it.
    HRESULT DeliverDecoded(IMediaSample* sample);

private:
    const GUID majorType_;
    bool discontinuity_ = true;  // streaming thread, receive lock
};
