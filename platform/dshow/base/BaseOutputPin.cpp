/*
 * Implements the output side of a connection and of delivery. CheckConnect stores the peer's
 * IMemInputPin, and CompleteConnect then uses it to choose and size an allocator, so the two must
 * run in that order. Active commits that allocator and Inactive decommits it. While streaming,
 * buffers come from the allocator, and samples and stream notifications go straight to the peer.
 * BreakConnect drops both the allocator and the peer interface.
 */
#include "platform/dshow/base/BaseOutputPin.h"

#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/MemAllocator.h"

TBCBaseOutputPin::TBCBaseOutputPin(TBCBaseFilter* filter, std::string name, std::string id)
    : TBCBasePin(filter, std::move(name), PINDIR_OUTPUT, std::move(id))
{
}

HRESULT TBCBaseOutputPin::DecideAllocator(IMemInputPin* input, IMemAllocator** allocator)
{
    ALLOCATOR_PROPERTIES request;
    input->GetAllocatorRequirements(&request);  // optional: E_NOTIMPL leaves the request empty

    ComPtr<IMemAllocator> candidate;
    // The peer's allocator is preferred; if it can't be obtained, sized or accepted, the code
    // falls through and builds its own into the same pointer.
    if (SUCCEEDED(input->GetAllocator(candidate.Put())) && candidate) {
        ALLOCATOR_PROPERTIES props = request;
        if (SUCCEEDED(DecideBufferSize(candidate.Get(), &props)) &&
            SUCCEEDED(input->NotifyAllocator(candidate.Get(), false)))
            return candidate.CopyTo(allocator);
    }

    // A fresh copy of request is sized here, so changes the first DecideBufferSize call made to
    // its props don't carry over.
    HRESULT hr = InitAllocator(candidate.Put());
    if (FAILED(hr)) return hr;
    ALLOCATOR_PROPERTIES props = request;
    hr = DecideBufferSize(candidate.Get(), &props);
    // The peer is told only after sizing succeeded, and always as not read-only.
    if (SUCCEEDED(hr)) hr = input->NotifyAllocator(candidate.Get(), false);
    if (FAILED(hr)) return hr;
    return candidate.CopyTo(allocator);
}

HRESULT TBCBaseOutputPin::InitAllocator(IMemAllocator** allocator)
{
    if (!allocator) return E_POINTER;
    return MakeCom<TBCMemAllocator>().CopyTo(allocator);
}

HRESULT TBCBaseOutputPin::GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                            uint32_t flags)
{
    // No allocator before CompleteConnect has succeeded or after BreakConnect.
    if (!allocator_) return VFW_E_NO_ALLOCATOR;
    return allocator_->GetBuffer(sample, start, stop, flags);
}

HRESULT TBCBaseOutputPin::Deliver(IMediaSample* sample)
{
    if (!peerInput_) return VFW_E_NOT_CONNECTED;
    return peerInput_->Receive(sample);
}

HRESULT TBCBaseOutputPin::DeliverEndOfStream()
{
    // Control calls go through the peer's IPin, not its IMemInputPin, and fail with
    // VFW_E_NOT_CONNECTED when there is no peer.
    IPin* peer = ConnectedPin();
    return peer ? peer->EndOfStream() : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBaseOutputPin::DeliverBeginFlush()
{
    IPin* peer = ConnectedPin();
    return peer ? peer->BeginFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBaseOutputPin::DeliverEndFlush()
{
    IPin* peer = ConnectedPin();
    return peer ? peer->EndFlush() : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBaseOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    IPin* peer = ConnectedPin();
    return peer ? peer->NewSegment(start, stop, rate) : VFW_E_NOT_CONNECTED;
}

HRESULT TBCBaseOutputPin::CheckConnect(IPin* peer)
{
    if (const HRESULT hr = TBCBasePin::CheckConnect(peer); FAILED(hr)) return hr;
    // A peer without IMemInputPin fails the connection here; Connect's BreakConnect then clears
    // anything stored.
    return peer->QueryInterface(IMemInputPin::iid, peerInput_.PutVoid());
}

// Relies on CheckConnect having set peerInput_; on failure allocator_ stays empty, so Active later
// answers VFW_E_NO_ALLOCATOR.
HRESULT TBCBaseOutputPin::CompleteConnect(IPin*) { return DecideAllocator(peerInput_.Get(), allocator_.Put()); }

HRESULT TBCBaseOutputPin::BreakConnect()
{
    if (allocator_) allocator_->Decommit();
    allocator_ = nullptr;
    peerInput_ = nullptr;
    return S_OK;
}

// Without an allocator (unconnected or negotiation failed), both state hooks answer
// VFW_E_NO_ALLOCATOR.
HRESULT TBCBaseOutputPin::Active() { return allocator_ ? allocator_->Commit() : VFW_E_NO_ALLOCATOR; }

HRESULT TBCBaseOutputPin::Inactive() { return allocator_ ? allocator_->Decommit() : VFW_E_NO_ALLOCATOR; }

HRESULT TBCBaseOutputPin::EndOfStream() { return E_UNEXPECTED; }
HRESULT TBCBaseOutputPin::BeginFlush() { return E_UNEXPECTED; }
HRESULT TBCBaseOutputPin::EndFlush() { return E_UNEXPECTED; }
