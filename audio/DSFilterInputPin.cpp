/*
 * Implements the per-track input pin. Receive runs under the owner's receive lock and hands a
 * sample to the transform base only when the pin is unblocked. A blocked pin fails each sample
 * and, if the owner's force-stop option is on, also stops the upstream filter. Connection
 * completion and the pin's name are delegated to the owner.
 */
#include "audio/DSFilterInputPin.h"

#include "audio/DSFilter.h"

TDCDSPFilterInputPin::TDCDSPFilterInputPin(TDCDSPFilter* owner, int32_t index, bool blocked)
    : TBCTransformInputPin(owner, "Input"), Blocked(blocked), fOwner(owner), fIndex(index), FLock(owner->ReceiveLock())
{
}

HRESULT TDCDSPFilterInputPin::Receive(IMediaSample* sample)
{
    std::lock_guard receive(FLock);
    if (!Blocked) return TBCTransformInputPin::Receive(sample);
    if (fOwner->ForceStopFilter()) StopPeerFilter();
    // E_FAIL tells the upstream sender that its sample was refused.
    return E_FAIL;
}

void TDCDSPFilterInputPin::StopPeerFilter()
{
    PIN_INFO info;
    if (IPin* peer = ConnectedPin(); peer && SUCCEEDED(peer->QueryPinInfo(&info)) && info.pFilter) info.pFilter->Stop();
}

HRESULT TDCDSPFilterInputPin::CompleteConnect(IPin* peer)
{
    if (const HRESULT hr = TBCTransformInputPin::CompleteConnect(peer); FAILED(hr)) return hr;
    if (!Blocked) fOwner->ReconnectOutputIfForced();
    return S_OK;
}

HRESULT TDCDSPFilterInputPin::QueryPinInfo(PIN_INFO* info)
{
    if (const HRESULT hr = TBCTransformInputPin::QueryPinInfo(info); FAILED(hr)) return hr;
    if (IsConnected()) info->achName = fOwner->InputPinName(fIndex);
    return S_OK;
}
