/*
 * Provides the generic filter's reference count, its stop, pause and run transitions over each
 * connected pin, its clock and start-time storage, and its graph membership and event forwarding.
 * filterLock_ serialises state changes and pin lookups. clockLock_ alone guards clock_ and
 * startTime_, which Clock, StartTime and StreamTime read. sinkLock_ guards the event sink.
 * Subclasses supply the pins through GetPinCount and GetPin.
 */
#include "platform/dshow/base/BaseFilter.h"

#include "platform/dshow/base/BasePin.h"

TBCBaseFilter::TBCBaseFilter(const CLSID& clsid, std::string objectName)
    : clsid_(clsid), objectName_(std::move(objectName))
{
}

TBCBaseFilter::~TBCBaseFilter() = default;

HRESULT TBCBaseFilter::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown is answered with the IBaseFilter pointer, so every query for IUnknown yields the
    // same address.
    if (AnswerInterface<IBaseFilter>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IBaseFilter>(this, IBaseFilter::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t TBCBaseFilter::AddRef() { return refs_.Increment(); }

uint32_t TBCBaseFilter::Release()
{
    const uint32_t left = refs_.Decrement();
    // `left` is a local copy, so it can still be returned after the object is deleted.
    if (left == 0) delete this;
    return left;
}

HRESULT TBCBaseFilter::GetClassID(CLSID* clsid)
{
    if (!clsid) return E_POINTER;
    *clsid = clsid_;
    return S_OK;
}

HRESULT TBCBaseFilter::Stop()
{
    std::lock_guard lock(filterLock_);
    // Stopping an already stopped filter succeeds and does nothing.
    if (IsStopped()) return S_OK;
    // Stopped first, so that streaming threads woken by the pins see it.
    SetState(State_Stopped);
    HRESULT result = S_OK;
    for (int i = 0; i < GetPinCount(); ++i) {
        TBCBasePin* pin = GetPin(i);
        if (!pin->IsConnected()) continue;
        // Every connected pin is made inactive even after one fails; the first failure is the one
        // returned.
        const HRESULT hr = pin->Inactive();
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
}

HRESULT TBCBaseFilter::Pause()
{
    std::lock_guard lock(filterLock_);
    // Pins are activated only when leaving the stopped state; Pause from running just changes the
    // state. A failing pin returns at once, before the state is changed.
    if (IsStopped()) {
        for (int i = 0; i < GetPinCount(); ++i) {
            TBCBasePin* pin = GetPin(i);
            if (!pin->IsConnected()) continue;
            if (const HRESULT hr = pin->Active(); FAILED(hr)) return hr;
        }
    }
    SetState(State_Paused);
    return S_OK;
}

HRESULT TBCBaseFilter::Run(REFERENCE_TIME streamStart)
{
    std::lock_guard lock(filterLock_);
    if (IsStopped()) {
        // Pause takes filterLock_ again on this thread, so that lock must be recursive.
        if (const HRESULT hr = Pause(); FAILED(hr)) return hr;
    }
    {
        std::lock_guard clockLock(clockLock_);
        // StreamTime subtracts this start from the clock's time.
        startTime_ = streamStart;
    }
    SetState(State_Running);
    for (int i = 0; i < GetPinCount(); ++i) {
        TBCBasePin* pin = GetPin(i);
        if (!pin->IsConnected()) continue;
        // A failing pin ends the loop, and the state is already running.
        if (const HRESULT hr = pin->Run(streamStart); FAILED(hr)) return hr;
    }
    return S_OK;
}

// The timeout is ignored, because the base state is known at once.
HRESULT TBCBaseFilter::GetState(uint32_t, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    *state = State();
    return S_OK;
}

HRESULT TBCBaseFilter::SetSyncSource(IReferenceClock* clock)
{
    std::lock_guard lock(filterLock_);
    // filterLock_ is taken before clockLock_, the same order as in Run.
    std::lock_guard clockLock(clockLock_);
    clock_ = clock;
    return S_OK;
}

HRESULT TBCBaseFilter::GetSyncSource(IReferenceClock** clock)
{
    if (!clock) return E_POINTER;
    std::lock_guard lock(clockLock_);
    return clock_.CopyTo(clock);
}

HRESULT TBCBaseFilter::EnumPins(std::vector<ComPtr<IPin>>* pins)
{
    if (!pins) return E_POINTER;
    std::lock_guard lock(filterLock_);
    pins->clear();
    for (int i = 0; i < GetPinCount(); ++i) pins->emplace_back(GetPin(i));
    return S_OK;
}

HRESULT TBCBaseFilter::FindPin(const std::string& id, IPin** pin)
{
    if (!pin) return E_POINTER;
    *pin = nullptr;
    std::lock_guard lock(filterLock_);
    for (int i = 0; i < GetPinCount(); ++i) {
        TBCBasePin* candidate = GetPin(i);
        if (candidate->Id() == id) {
            // The caller owns the reference the pin gets here.
            candidate->AddRef();
            *pin = candidate;
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HRESULT TBCBaseFilter::QueryFilterInfo(FILTER_INFO* info)
{
    if (!info) return E_POINTER;
    std::lock_guard lock(filterLock_);
    info->achName = graphName_;
    info->pGraph = graph_;
    return S_OK;
}

HRESULT TBCBaseFilter::JoinFilterGraph(IFilterGraph* graph, const std::string& name)
{
    std::lock_guard lock(filterLock_);
    graph_ = graph;
    // Leaving the graph, with a null graph, clears the name.
    graphName_ = graph ? name : std::string();
    ComPtr<IMediaEventSink> sink;
    // A graph without IMediaEventSink leaves the sink null, and then NotifyEvent answers
    // E_NOTIMPL.
    if (graph) graph->QueryInterface(IMediaEventSink::iid, sink.PutVoid());
    std::lock_guard sinkLock(sinkLock_);
    sink_ = sink.Get();  // weak: the graph outlives its membership
    return S_OK;
}

HRESULT TBCBaseFilter::QueryVendorInfo(std::string*) { return E_NOTIMPL; }

HRESULT TBCBaseFilter::NotifyEvent(int32_t code, intptr_t param1, intptr_t param2)
{
    std::lock_guard lock(sinkLock_);
    if (!sink_) return E_NOTIMPL;
    return sink_->Notify(code, param1, param2);
}

ComPtr<IReferenceClock> TBCBaseFilter::Clock() const
{
    std::lock_guard lock(clockLock_);
    return clock_;
}

REFERENCE_TIME TBCBaseFilter::StartTime() const
{
    std::lock_guard lock(clockLock_);
    return startTime_;
}

HRESULT TBCBaseFilter::StreamTime(REFERENCE_TIME* time) const
{
    if (!time) return E_POINTER;
    ComPtr<IReferenceClock> clock;
    REFERENCE_TIME start = 0;
    {
        std::lock_guard lock(clockLock_);
        clock = clock_;
        start = startTime_;
    }
    if (!clock) return VFW_E_NO_CLOCK;
    REFERENCE_TIME now = 0;
    if (const HRESULT hr = clock->GetTime(&now); FAILED(hr)) return hr;
    *time = now - start;
    return S_OK;
}
