#pragma once
// An input pin of TDCDSPFilter: one audio track. Only the active track's pin passes samples on;
// a blocked pin refuses them.
#include "platform/dshow/base/TransformInputPin.h"

#include <atomic>
#include <mutex>

class TDCDSPFilter;

class TDCDSPFilterInputPin final : public TBCTransformInputPin {
public:
    TDCDSPFilterInputPin(TDCDSPFilter* owner, int32_t index, bool blocked);

    HRESULT Receive(IMediaSample* sample) override;
    HRESULT CompleteConnect(IPin* peer) override;
    // Once connected, the pin is named after its track's language.
    HRESULT QueryPinInfo(PIN_INFO* info) override;

    // Changed only while the graph is stopped (track switching stops it first).
    std::atomic<bool> Blocked;

private:
    // Stops the upstream filter that keeps sending to a blocked pin.
    void StopPeerFilter();

    TDCDSPFilter* const fOwner;
    const int32_t fIndex;
    std::recursive_mutex& FLock;
};
