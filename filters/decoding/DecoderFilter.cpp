/*
 * Base for decoder filters built on the transform filter. It accepts only compressed types of its
 * major type whose codec has a libavcodec decoder and is switched on. It turns each input sample
 * into a CompressedPacket for DecodePacket. discontinuity_ is set by Receive, EndFlush and
 * NewSegment, and DeliverDecoded clears it only once downstream accepts a sample.
 */
#include "filters/decoding/DecoderFilter.h"

#include "filters/common/CodecFormat.h"
#include "filters/decoding/CodecSession.h"

DecoderFilter::DecoderFilter(const CLSID& clsid, std::string objectName, const GUID& majorType)
    : TBCTransformFilter(clsid, std::move(objectName)), majorType_(majorType)
{
}

HRESULT DecoderFilter::CheckCompressedType(const AM_MEDIA_TYPE* type, const CodecSwitches& codecs,
                                           AVCodecParameters* params, AVRational* frameRate) const
{
    if (!type) return E_POINTER;
    if (type->majortype != majorType_) return VFW_E_TYPE_NOT_ACCEPTED;
    // The type is parsed into a temporary, so the caller's params are touched only once every
    // check has passed.
    ParametersPtr parsed = MakeParameters();
    if (!parsed || !CodecParametersFromMediaType(*type, parsed.get(), frameRate)) return VFW_E_TYPE_NOT_ACCEPTED;
    if (!CodecSession::FindDecoder(*parsed) || !codecs.IsEnabled(parsed->codec_id)) return VFW_E_TYPE_NOT_ACCEPTED;
    if (params && avcodec_parameters_copy(params, parsed.get()) < 0) return E_OUTOFMEMORY;
    return S_OK;
}

HRESULT DecoderFilter::Receive(IMediaSample* in)
{
    if (!in) return E_POINTER;
    if (in->IsDiscontinuity() == S_OK) discontinuity_ = true;
    // Broken packets are skipped by the decoder; only downstream's answer goes back up.
    return DecodePacket(PacketFromSample(*in));
}

HRESULT DecoderFilter::EndOfStream()
{
    {
        std::lock_guard lock(ReceiveLock());
        // Draining happens under the receive lock and is skipped while the input pin is flushing.
        if (!InputPin()->IsFlushing()) DrainDecoder();
    }
    return TBCTransformFilter::EndOfStream();
}

HRESULT DecoderFilter::EndFlush()
{
    {
        std::lock_guard lock(ReceiveLock());
        ResetDecoder();
        discontinuity_ = true;
    }
    return TBCTransformFilter::EndFlush();
}

HRESULT DecoderFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        std::lock_guard lock(ReceiveLock());
        ResetDecoder();
        discontinuity_ = true;
    }
    return TBCTransformFilter::NewSegment(start, stop, rate);
}

HRESULT DecoderFilter::DeliverDecoded(IMediaSample* sample)
{
    sample->SetSyncPoint(true);
    sample->SetDiscontinuity(discontinuity_);
    const HRESULT hr = OutputPin()->Deliver(sample);
    // A failed delivery keeps the flag, so the next delivered sample still carries it.
    if (SUCCEEDED(hr)) discontinuity_ = false;
    return hr;
}
