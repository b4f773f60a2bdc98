#pragma once
// The base of every filter: state machine, clock, graph membership, pins and the filter lock.
#include "platform/com/RefCounted.h"
#include "platform/dshow/GraphInterfaces.h"

#include <atomic>
#include <mutex>
#include <string>

class TBCBasePin;

// Threads and locks:
// - The filter lock (FilterLock(), recursive) guards state changes, the clock, the graph and
//   connections. State methods take it. Derived classes share it for their own state.
// - Lock order: filter lock, then a streaming (receive) lock, then internal locks. The filter lock
//   is never held while waiting for a streaming thread.
// - State() is readable from any thread without the lock.
// Lifetime: the filter dies on its last Release. Its pins are parts of it and count on it.
// The graph holds the filter; the filter keeps only a weak pointer to the graph.
class TBCBaseFilter : public IBaseFilter {
public:
    TBCBaseFilter(const CLSID& clsid, std::string objectName);

    // IUnknown: answers IUnknown and IBaseFilter. A derived class that offers more interfaces
    // overrides QueryInterface, answers its own and calls this one for the rest.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IBaseFilter. Stop/Pause/Run (application thread, filter lock): Pause from Stopped calls
    // Active() on each connected pin, Stop calls Inactive(), Run (pausing first when stopped)
    // stores the start time and calls Run(start) on each connected pin.
    HRESULT GetClassID(CLSID* clsid) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    HRESULT GetState(uint32_t timeoutMs, FILTER_STATE* state) override;
    HRESULT SetSyncSource(IReferenceClock* clock) override;
    HRESULT GetSyncSource(IReferenceClock** clock) override;
    HRESULT EnumPins(std::vector<ComPtr<IPin>>* pins) override;
    HRESULT FindPin(const std::string& id, IPin** pin) override;  // by the pins' ids
    HRESULT QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT JoinFilterGraph(IFilterGraph* graph, const std::string& name) override;
    HRESULT QueryVendorInfo(std::string* info) override;  // E_NOTIMPL

    // The pins, in enumeration order. Called under the filter lock or while stopped.
    virtual int GetPinCount() = 0;
    virtual TBCBasePin* GetPin(int index) = 0;

    // Sends an event to the graph's IMediaEventSink; any thread. E_NOTIMPL outside a graph.
    // May be called with the filter lock held. A filter rendering several streams may override it
    // to report its completion once all of them have ended.
    virtual HRESULT NotifyEvent(int32_t code, intptr_t param1, intptr_t param2);
    // The second parameter of a renderer's EC_COMPLETE: which filter has finished, so that the
    // graph counts each renderer once.
    intptr_t CompletionSender() { return reinterpret_cast<intptr_t>(static_cast<IBaseFilter*>(this)); }

    std::recursive_mutex& FilterLock() const { return filterLock_; }
    FILTER_STATE State() const { return state_.load(); }
    bool IsStopped() const { return State() == State_Stopped; }
    bool IsActive() const { return State() != State_Stopped; }
    const std::string& ObjectName() const { return objectName_; }
    const CLSID& ClassId() const { return clsid_; }

    // Any thread; they take only an inner lock, so streaming threads may call them.
    ComPtr<IReferenceClock> Clock() const;
    REFERENCE_TIME StartTime() const;  // the reference time given to the last Run
    // Stream time now: clock time - StartTime(). VFW_E_NO_CLOCK without a clock.
    HRESULT StreamTime(REFERENCE_TIME* time) const;

protected:
    virtual ~TBCBaseFilter();
    void SetState(FILTER_STATE state) { state_.store(state); }

private:
    const CLSID clsid_;
    const std::string objectName_;
    RefCount refs_;
    mutable std::recursive_mutex filterLock_;
    std::atomic<FILTER_STATE> state_{State_Stopped};  // written under filterLock_
    // Written under the filter lock, read by streaming threads under this inner lock alone.
    mutable std::mutex clockLock_;
    ComPtr<IReferenceClock> clock_;  // clockLock_
    REFERENCE_TIME startTime_ = 0;   // clockLock_
    IFilterGraph* graph_ = nullptr;  // filterLock_; weak
    std::string graphName_;          // filterLock_

    // Guards the weak event sink so that JoinFilterGraph(null) waits for an event being sent.
    std::mutex sinkLock_;
    IMediaEventSink* sink_ = nullptr;  // sinkLock_; weak
};

// For a filter (or pin) class that also derives from further interfaces: their IUnknown slots
// forward to Base's. QueryInterface stays the class's own.
#define ORBISK_FORWARD_REFCOUNT(Base)                     \
    uint32_t AddRef() override { return Base::AddRef(); } \
    uint32_t Release() override { return Base::Release(); }
