#pragma once
// The base of input pins: the IMemInputPin transport, the flushing flag and the streaming checks.
#include "platform/dshow/base/BasePin.h"

#include <atomic>

// Threads: Receive, EndOfStream and NewSegment come on the upstream streaming thread; BeginFlush
// and EndFlush on the seeking thread; the rest on the application thread. The flushing and
// runtime-error flags are atomic, so CheckStreaming takes no lock.
class TBCBaseInputPin : public TBCBasePin, public IMemInputPin {
public:
    TBCBaseInputPin(TBCBaseFilter* filter, std::string name, std::string id = {});

    // IUnknown: IPin and IMemInputPin.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override { return TBCBasePin::AddRef(); }
    uint32_t Release() override { return TBCBasePin::Release(); }

    // IMemInputPin. GetAllocator offers this pin's own TBCMemAllocator (made on first request);
    // NotifyAllocator records the one the output pin chose.
    HRESULT GetAllocator(IMemAllocator** allocator) override;
    HRESULT NotifyAllocator(IMemAllocator* allocator, bool readOnly) override;
    HRESULT GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override;  // E_NOTIMPL
    // The checks every Receive starts with: CheckStreaming, then CheckMediaType on a sample that
    // carries a new type (VFW_E_INVALIDMEDIATYPE when refused). Derived pins call it first.
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT ReceiveCanBlock() override;  // S_OK

    // IPin streaming calls. EndOfStream: CheckStreaming's result. BeginFlush sets the flushing flag
    // (later Receives answer S_FALSE); EndFlush clears it and any runtime error. Derived pins pass
    // these on and call the bases.
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

    // S_OK while samples may flow: VFW_E_NOT_CONNECTED, S_FALSE while flushing, VFW_E_WRONG_STATE
    // when the filter is stopped, VFW_E_RUNTIME_ERROR after a runtime error. Any thread.
    HRESULT CheckStreaming();
    // Marks a runtime error: Receive fails until the next flush or stop.
    void SetRuntimeError() { runtimeError_ = true; }

    bool IsFlushing() const { return flushing_.load(); }
    bool IsReadOnly() const { return readOnly_; }
    IMemAllocator* Allocator() const { return allocator_.Get(); }  // the notified one; weak view

    // Decommits the notified allocator (waking an upstream thread blocked in GetBuffer) and clears
    // the flushing and runtime-error flags.
    HRESULT Inactive() override;
    HRESULT BreakConnect() override;

private:
    std::atomic<bool> flushing_{false};
    std::atomic<bool> runtimeError_{false};
    ComPtr<IMemAllocator> ownAllocator_;  // filter lock; offered through GetAllocator
    ComPtr<IMemAllocator> allocator_;     // filter lock; the one in use
    bool readOnly_ = false;               // filter lock
};
