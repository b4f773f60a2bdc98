#pragma once
// The base of output pins: allocator negotiation and delivery downstream.
#include "platform/dshow/base/BasePin.h"

// Threads: connection on the application thread (filter lock); GetDeliveryBuffer and the Deliver*
// calls on this filter's streaming thread, DeliverBeginFlush/EndFlush on the seeking thread. The
// peer's IMemInputPin and the allocator are fixed while connected, so delivery takes no lock.
class TBCBaseOutputPin : public TBCBasePin {
public:
    TBCBaseOutputPin(TBCBaseFilter* filter, std::string name, std::string id = {});

    // Sizes the buffers: calls allocator->SetProperties with what the stream needs (`request`
    // holds the input pin's requirements, if any) and checks what was granted.
    virtual HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) = 0;
    // The input pin's allocator first, then our own (InitAllocator); the chosen one is sized with
    // DecideBufferSize and announced with NotifyAllocator. Called by CompleteConnect.
    virtual HRESULT DecideAllocator(IMemInputPin* input, IMemAllocator** allocator);
    virtual HRESULT InitAllocator(IMemAllocator** allocator);  // a new TBCMemAllocator

    // Blocks while every buffer is in use; VFW_E_NOT_COMMITTED once the pin is inactive.
    virtual HRESULT GetDeliveryBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* stop,
                                      uint32_t flags);
    virtual HRESULT Deliver(IMediaSample* sample);  // the peer's Receive
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    // The peer must offer IMemInputPin.
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    // Active commits the allocator; Inactive decommits it so that a blocked GetDeliveryBuffer
    // returns.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Streaming calls are for input pins: E_UNEXPECTED.
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

    IMemAllocator* Allocator() const { return allocator_.Get(); }  // weak view
    IMemInputPin* PeerInput() const { return peerInput_.Get(); }   // weak view

private:
    ComPtr<IMemAllocator> allocator_;  // filter lock
    ComPtr<IMemInputPin> peerInput_;   // filter lock
};
