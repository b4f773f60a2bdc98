/*
 * Implements the test renderer's input pin. CheckMediaType defers to the sink's type rule. Receive
 * copies each sample's times, flags, type change and bytes into the sink and holds the first
 * sample. EndOfStream is counted before being passed to the base pin.
 */
#include "FrameSink.h"

namespace {
constexpr CLSID kSinkClsid = MakeGuid("{8C2E4A17-5B9D-4F31-A6E0-7D3B1C9F2E54}");
}

FrameSinkPin::FrameSinkPin(FrameSink* sink) : TBCBaseInputPin(sink, "In"), sink_(sink) {}

HRESULT FrameSinkPin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    return type && sink_->accepts_(*type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT FrameSinkPin::Receive(IMediaSample* sample)
{
    // The base pin's checks run first; any result other than S_OK is returned and the sample is
    // not kept.
    if (const HRESULT hr = TBCBaseInputPin::Receive(sample); hr != S_OK) return hr;
    KeptSample kept;
    REFERENCE_TIME start = 0, stop = 0;
    const HRESULT timed = sample->GetTime(&start, &stop);
    // Any success from GetTime gives a start, but only S_OK also gives a stop, so a start can be
    // kept without a stop.
    if (SUCCEEDED(timed)) kept.start = start;
    if (timed == S_OK) kept.stop = stop;
    kept.sync = sample->IsSyncPoint() == S_OK;
    kept.discontinuity = sample->IsDiscontinuity() == S_OK;
    kept.preroll = sample->IsPreroll() == S_OK;
    AM_MEDIA_TYPE type;
    if (sample->GetMediaType(&type) == S_OK) kept.newType = type;
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    kept.data.assign(data, data + sample->GetActualDataLength());
    sink_->samples.push_back(std::move(kept));
    if (!sink_->first) sink_->first = sample;
    return S_OK;
}

HRESULT FrameSinkPin::EndOfStream()
{
    ++sink_->endOfStreams;
    return TBCBaseInputPin::EndOfStream();
}

FrameSink::FrameSink(TypeRule accepts)
    : TBCBaseFilter(kSinkClsid, "frame sink"), accepts_(std::move(accepts)), pin_(this)
{
}
