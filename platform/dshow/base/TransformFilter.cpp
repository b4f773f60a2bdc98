/*
 * Runs the one-in, one-out transform model. The input pin calls Receive under the receive lock;
 * Receive gets an output sample from InitializeOutputSample, fills it through the subclass's
 * Transform and hands it to the output pin. Pause and Stop bracket StartStreaming and
 * StopStreaming. streaming_ links the two, so StopStreaming runs only after a successful
 * StartStreaming. sampleSkipped_ carries a skipped frame from one Receive to the next.
 */
#include "platform/dshow/base/TransformFilter.h"

TBCTransformFilter::TBCTransformFilter(const CLSID& clsid, std::string objectName)
    : TBCBaseFilter(clsid, std::move(objectName))
{
}

TBCTransformFilter::~TBCTransformFilter() = default;

std::unique_ptr<TBCTransformInputPin> TBCTransformFilter::CreateInputPin()
{
    return std::make_unique<TBCTransformInputPin>(this);
}

std::unique_ptr<TBCTransformOutputPin> TBCTransformFilter::CreateOutputPin()
{
    return std::make_unique<TBCTransformOutputPin>(this);
}

void TBCTransformFilter::MakePins()
{
    // call_once makes the pins exactly once, even when threads reach InputPin or OutputPin
    // together. Because this runs on first use and not in the constructor, the virtual
    // CreateInputPin and CreateOutputPin resolve to a subclass's overrides.
    std::call_once(pinsMade_, [this] {
        input_ = CreateInputPin();
        output_ = CreateOutputPin();
    });
}

TBCBasePin* TBCTransformFilter::GetPin(int index)
{
    if (index == 0) return InputPin();
    if (index == 1) return OutputPin();
    return nullptr;
}

TBCTransformInputPin* TBCTransformFilter::InputPin()
{
    MakePins();
    return input_.get();
}

TBCTransformOutputPin* TBCTransformFilter::OutputPin()
{
    MakePins();
    return output_.get();
}

HRESULT TBCTransformFilter::Stop()
{
    {
        std::lock_guard lock(FilterLock());
        if (IsStopped()) return S_OK;
        // Stopped and inactive first: new Receives fail and a blocked GetDeliveryBuffer returns.
        TBCBaseFilter::Stop();
    }
    {
        // The empty scope takes and drops the receive lock, which waits for a Receive or
        // EndOfStream still running on the streaming thread.
        std::lock_guard receive(receiveLock_);
    }  // streaming has left Receive
    // The filter lock is taken again only after that wait, so it was never held while waiting for
    // the receive lock.
    std::lock_guard lock(FilterLock());
    endOfStreamDelivered_ = false;
    // Only a Pause that started streaming sets streaming_. A filter that ran with its input
    // unconnected therefore skips StopStreaming.
    if (!streaming_) return S_OK;
    streaming_ = false;
    return StopStreaming();
}

HRESULT TBCTransformFilter::Pause()
{
    std::lock_guard lock(FilterLock());
    if (State() == State_Paused) return S_OK;
    if (!InputPin()->IsConnected() && OutputPin()->IsConnected() && !endOfStreamDelivered_) {
        // No data will ever come: let downstream finish its preroll.
        OutputPin()->DeliverEndOfStream();
        // Set so that a later Pause (for example Pause, Run, Pause) does not deliver end of stream
        // again; Stop clears it.
        endOfStreamDelivered_ = true;
    }
    // Without an input there is nothing to stream: the filter changes state idle, as an unused
    // decoder left in a graph must.
    if (IsStopped() && InputPin()->IsConnected()) {
        // On failure the filter stays stopped and streaming_ stays false, so Stop will not call
        // StopStreaming.
        if (const HRESULT hr = StartStreaming(); FAILED(hr)) return hr;
        streaming_ = true;
    }
    return TBCBaseFilter::Pause();
}

HRESULT TBCTransformFilter::SetMediaType(PIN_DIRECTION, const AM_MEDIA_TYPE*) { return S_OK; }
HRESULT TBCTransformFilter::CheckConnect(PIN_DIRECTION, IPin*) { return S_OK; }
HRESULT TBCTransformFilter::BreakConnect(PIN_DIRECTION) { return S_OK; }
HRESULT TBCTransformFilter::CompleteConnect(PIN_DIRECTION, IPin*) { return S_OK; }
HRESULT TBCTransformFilter::StartStreaming() { return S_OK; }
HRESULT TBCTransformFilter::StopStreaming() { return S_OK; }
HRESULT TBCTransformFilter::Transform(IMediaSample*, IMediaSample*) { return E_UNEXPECTED; }

HRESULT TBCTransformFilter::Receive(IMediaSample* in)
{
    ComPtr<IMediaSample> out;
    if (const HRESULT hr = InitializeOutputSample(in, out.Put()); FAILED(hr)) return hr;
    const HRESULT hr = Transform(in, out.Get());
    // On S_FALSE the output sample is released unsent when out goes out of scope. The flag then
    // marks the next output as a discontinuity and adds AM_GBF_PREVFRAMESKIPPED to its request.
    if (hr == S_FALSE) {
        sampleSkipped_ = true;
        return S_OK;
    }
    if (FAILED(hr)) return hr;
    sampleSkipped_ = false;
    // Reached only for S_OK or another success code from Transform.
    return output_->Deliver(out.Get());
}

HRESULT TBCTransformFilter::InitializeOutputSample(IMediaSample* in, IMediaSample** out)
{
    uint32_t flags = 0;
    if (sampleSkipped_) flags |= AM_GBF_PREVFRAMESKIPPED;
    if (in->IsSyncPoint() != S_OK) flags |= AM_GBF_NOTASYNCPOINT;
    REFERENCE_TIME start = 0, stop = 0;
    // S_OK means both times are valid, while any other success means only the start is; that is
    // why stop is passed only on S_OK.
    const HRESULT timed = in->GetTime(&start, &stop);
    const bool hasTime = SUCCEEDED(timed);
    const HRESULT hr =
        output_->GetDeliveryBuffer(out, hasTime ? &start : nullptr, timed == S_OK ? &stop : nullptr, flags);
    if (FAILED(hr)) return hr;

    IMediaSample* sample = *out;
    // The times are set on the sample itself as well as passed to GetDeliveryBuffer, so they hold
    // whichever allocator supplied the sample.
    sample->SetTime(hasTime ? &start : nullptr, timed == S_OK ? &stop : nullptr);
    int64_t mediaStart = 0, mediaStop = 0;
    if (SUCCEEDED(in->GetMediaTime(&mediaStart, &mediaStop))) sample->SetMediaTime(&mediaStart, &mediaStop);
    else sample->SetMediaTime(nullptr, nullptr);
    sample->SetSyncPoint(in->IsSyncPoint() == S_OK);
    // A skipped previous sample makes this one a discontinuity even when the input sample is not.
    sample->SetDiscontinuity(sampleSkipped_ || in->IsDiscontinuity() == S_OK);
    sample->SetPreroll(in->IsPreroll() == S_OK);
    return S_OK;
}

// These three forward through output_. It exists whenever the input pin does, since MakePins
// creates both together.
HRESULT TBCTransformFilter::EndOfStream() { return output_->DeliverEndOfStream(); }
HRESULT TBCTransformFilter::BeginFlush() { return output_->DeliverBeginFlush(); }
HRESULT TBCTransformFilter::EndFlush() { return output_->DeliverEndFlush(); }

HRESULT TBCTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return output_->DeliverNewSegment(start, stop, rate);
}
