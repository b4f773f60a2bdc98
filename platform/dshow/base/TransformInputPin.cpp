/*
 * Links the input side of TBCTransformFilter to the base input pin. Negotiation calls go to the
 * filter with PINDIR_INPUT. Streaming calls take the receive lock and flushing calls take the
 * filter lock before forwarding. Holding the receive lock across Receive and EndOfStream is what
 * lets the filter's Stop wait for streaming to leave.
 */
#include "platform/dshow/base/TransformInputPin.h"

#include "platform/dshow/base/TransformFilter.h"

TBCTransformInputPin::TBCTransformInputPin(TBCTransformFilter* filter, std::string name)
    : TBCBaseInputPin(filter, std::move(name), "In"), transform_(filter)
{
}

HRESULT TBCTransformInputPin::CheckMediaType(const AM_MEDIA_TYPE* type) { return transform_->CheckInputType(type); }

HRESULT TBCTransformInputPin::SetMediaType(const AM_MEDIA_TYPE* type)
{
    if (const HRESULT hr = TBCBaseInputPin::SetMediaType(type); FAILED(hr)) return hr;
    return transform_->SetMediaType(PINDIR_INPUT, type);
}

HRESULT TBCTransformInputPin::CheckConnect(IPin* peer)
{
    // The filter can reject a peer before the base pin's own checks run.
    if (const HRESULT hr = transform_->CheckConnect(PINDIR_INPUT, peer); FAILED(hr)) return hr;
    return TBCBaseInputPin::CheckConnect(peer);
}

HRESULT TBCTransformInputPin::CompleteConnect(IPin* peer)
{
    if (const HRESULT hr = TBCBaseInputPin::CompleteConnect(peer); FAILED(hr)) return hr;
    return transform_->CompleteConnect(PINDIR_INPUT, peer);
}

HRESULT TBCTransformInputPin::BreakConnect()
{
    transform_->BreakConnect(PINDIR_INPUT);
    return TBCBaseInputPin::BreakConnect();
}

HRESULT TBCTransformInputPin::Receive(IMediaSample* sample)
{
    // The lock is held for the whole call, so Stop's wait on the receive lock ends only after the
    // sample has been transformed and delivered.
    std::lock_guard receive(transform_->ReceiveLock());
    if (const HRESULT hr = TBCBaseInputPin::Receive(sample); hr != S_OK) return hr;
    return transform_->Receive(sample);
}

HRESULT TBCTransformInputPin::EndOfStream()
{
    std::lock_guard receive(transform_->ReceiveLock());
    if (const HRESULT hr = CheckStreaming(); hr != S_OK) return hr;
    return transform_->EndOfStream();
}

HRESULT TBCTransformInputPin::BeginFlush()
{
    std::lock_guard lock(transform_->FilterLock());
    // An unconnected pin passes no flush downstream.
    if (!IsConnected()) return VFW_E_NOT_CONNECTED;
    TBCBaseInputPin::BeginFlush();
    return transform_->BeginFlush();
}

HRESULT TBCTransformInputPin::EndFlush()
{
    std::lock_guard lock(transform_->FilterLock());
    if (!IsConnected()) return VFW_E_NOT_CONNECTED;
    // The filter passes EndFlush downstream before the base pin ends its own flush. The filter's
    // result is returned and the base pin's is not.
    const HRESULT hr = transform_->EndFlush();
    TBCBaseInputPin::EndFlush();
    return hr;
}

HRESULT TBCTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    // The base pin's result is ignored; the filter's forwarding decides the return value.
    TBCBaseInputPin::NewSegment(start, stop, rate);
    return transform_->NewSegment(start, stop, rate);
}
