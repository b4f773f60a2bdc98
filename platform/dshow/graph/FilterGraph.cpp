/*
 * Implements a filter graph whose members_ list holds each filter with a reference and a unique
 * name. AddFilter joins a filter to the graph and gives it the current clock. RemoveFilter stops
 * the graph, disconnects the filter and makes it leave; the destructor does the same for every
 * member. Connections go through the pins once both owners are confirmed members and the
 * directions match. The clock is chosen while stopped by SetDefaultSyncSource or SetSyncSource and
 * pushed to every member through UseClock.
 */
#include "platform/dshow/graph/FilterGraph.h"

#include <algorithm>

namespace {

template <class I>
bool Answer(I* iface, const IID& riid, void** out)
{
    // Answers only the exact IID of I, so each interface is handed out through its own base
    // pointer.
    if (riid != I::iid) return false;
    iface->AddRef();
    *out = iface;
    return true;
}

ComPtr<IBaseFilter> OwnerOf(IPin* pin)
{
    PIN_INFO info;
    // If a pin's info cannot be read, this yields null. Holds never matches null, because
    // AddFilter rejects null filters, so ConnectDirect then returns VFW_E_NOT_IN_GRAPH.
    if (FAILED(pin->QueryPinInfo(&info))) return nullptr;
    return info.pFilter;
}

bool PointsTo(IPin* pin, PIN_DIRECTION direction)
{
    PIN_DIRECTION actual;
    return SUCCEEDED(pin->QueryDirection(&actual)) && actual == direction;
}

}  // namespace

HRESULT CreateFilterGraph(IFilterGraph2** graph)
{
    if (!graph) return E_POINTER;
    *graph = new FilterGraph();
    return S_OK;
}

FilterGraph::~FilterGraph()
{
    Stop();
    // Every member is disconnected before any of them leaves, so no filter leaves while still
    // connected to another.
    for (const auto& member : members_) DisconnectPins(member.filter.Get());
    for (const auto& member : members_) Leave(member);
}

HRESULT FilterGraph::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown and IFilterGraph are both answered through the IFilterGraph2 base, so every query
    // for them yields the same pointer.
    IFilterGraph2* graph = this;
    if (riid == IUnknown::iid || riid == IFilterGraph::iid) {
        graph->AddRef();
        *out = static_cast<IFilterGraph*>(graph);
        return S_OK;
    }
    if (Answer<IFilterGraph2>(this, riid, out) || Answer<IMediaControl>(this, riid, out) ||
        Answer<IMediaSeeking>(this, riid, out) || Answer<IMediaEventEx>(this, riid, out) ||
        Answer<IMediaEventSink>(this, riid, out))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t FilterGraph::AddRef() { return refs_.Increment(); }

uint32_t FilterGraph::Release()
{
    const uint32_t left = refs_.Decrement();
    if (left == 0) {
        // Filters may take and drop references to us while we tear down: they must not reach 0 again.
        refs_.Increment();
        delete this;
    }
    return left;
}

bool FilterGraph::Holds(IBaseFilter* filter) const
{
    return std::any_of(members_.begin(), members_.end(), [&](const Member& m) { return m.filter.Get() == filter; });
}

FilterList FilterGraph::Filters() const
{
    FilterList filters;
    for (const auto& member : members_) filters.push_back(member.filter);
    return filters;
}

std::vector<const void*> FilterGraph::ConnectedRenderers() const
{
    std::vector<const void*> renderers;
    for (const auto& member : members_)
        if (IsConnectedRenderer(member.filter.Get())) renderers.push_back(member.filter.Get());
    return renderers;
}

void FilterGraph::Leave(const Member& member)
{
    member.filter->SetSyncSource(nullptr);
    member.filter->JoinFilterGraph(nullptr, std::string());
}

HRESULT FilterGraph::AddFilter(IBaseFilter* filter, const std::string& name)
{
    if (!filter) return E_POINTER;
    if (Holds(filter)) return E_INVALIDARG;
    std::string unique = name;
    // An empty name gets the first free "Filter n" (for example "Filter 2" when "Filter 1" is
    // taken). A given name that is already in use fails at once instead of being changed.
    for (int n = 1; unique.empty() || FindFilterByName(unique, nullptr) == S_OK; ++n) {
        if (!name.empty()) return VFW_E_DUPLICATE_NAME;
        unique = "Filter " + std::to_string(n);
    }
    // The filter is joined before it is recorded, so a filter that refuses to join is never added.
    const HRESULT hr = filter->JoinFilterGraph(static_cast<IFilterGraph2*>(this), unique);
    if (FAILED(hr)) return hr;
    members_.push_back({ComPtr<IBaseFilter>(filter), unique});
    // A filter added after a clock was chosen gets that clock now, since UseClock reached only the
    // members present at the time.
    if (clock_) filter->SetSyncSource(clock_.Get());
    return S_OK;
}

HRESULT FilterGraph::RemoveFilter(IBaseFilter* filter)
{
    const auto it =
        std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.filter.Get() == filter; });
    if (it == members_.end()) return VFW_E_NOT_FOUND;
    // Pins connect and disconnect only while their filters are stopped, the neighbours' included.
    Stop();
    // Copied before the erase, so the filter's reference survives until Leave has run.
    const Member member = *it;
    members_.erase(it);
    DisconnectPins(filter);
    // A clock that leaves with its filter is no clock for the others: choose again at the next Pause.
    if (clock_ && member.filter.As<IReferenceClock>() == clock_) {
        UseClock(nullptr);
        clockChosen_ = false;
    }
    Leave(member);
    return S_OK;
}

HRESULT FilterGraph::EnumFilters(std::vector<ComPtr<IBaseFilter>>* filters)
{
    if (!filters) return E_POINTER;
    *filters = Filters();
    return S_OK;
}

HRESULT FilterGraph::FindFilterByName(const std::string& name, IBaseFilter** filter)
{
    const auto it = std::find_if(members_.begin(), members_.end(), [&](const Member& m) { return m.name == name; });
    if (it == members_.end()) {
        if (filter) *filter = nullptr;
        return VFW_E_NOT_FOUND;
    }
    // With a null out-pointer this only tests whether the name is in use, which is how AddFilter
    // calls it.
    return filter ? it->filter.CopyTo(filter) : S_OK;
}

HRESULT FilterGraph::ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type)
{
    if (!out || !in) return E_POINTER;
    // Both pins' filters must be members, and the pins must point output then input, before the
    // output pin is asked to connect.
    if (!Holds(OwnerOf(out).Get()) || !Holds(OwnerOf(in).Get())) return VFW_E_NOT_IN_GRAPH;
    if (!PointsTo(out, PINDIR_OUTPUT) || !PointsTo(in, PINDIR_INPUT)) return VFW_E_INVALID_DIRECTION;
    return out->Connect(in, type);
}

HRESULT FilterGraph::Connect(IPin* out, IPin* in) { return ConnectDirect(out, in, nullptr); }

HRESULT FilterGraph::Reconnect(IPin* pin)
{
    if (!pin) return E_POINTER;
    ComPtr<IPin> peer;
    // A pin with no peer, or whose peer cannot be read, has nothing to reconnect.
    if (FAILED(pin->ConnectedTo(peer.Put())) || !peer) return VFW_E_NOT_CONNECTED;
    const bool isOutput = PointsTo(pin, PINDIR_OUTPUT);
    IPin* out = isOutput ? pin : peer.Get();
    IPin* in = isOutput ? peer.Get() : pin;
    // Both ends are disconnected, then the output connects again with no type given, so
    // negotiation starts over.
    out->Disconnect();
    in->Disconnect();
    return out->Connect(in, nullptr);
}

HRESULT FilterGraph::Disconnect(IPin* pin)
{
    if (!pin) return E_POINTER;
    return pin->Disconnect();
}

HRESULT FilterGraph::SetDefaultSyncSource()
{
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    ComPtr<IReferenceClock> clock;
    for (const auto& member : members_) {
        // Only filters with a connected input are asked for a clock, in the order they were added.
        // The first that is a clock wins; if none is, a system clock is created.
        if (!HasConnectedPin(member.filter.Get(), PINDIR_INPUT)) continue;
        clock = member.filter.As<IReferenceClock>();
        if (clock) break;
    }
    if (!clock) {
        const HRESULT hr = CreateSystemClock(clock.Put());
        if (FAILED(hr)) return hr;
    }
    UseClock(std::move(clock));
    return S_OK;
}

HRESULT FilterGraph::SetSyncSource(IReferenceClock* clock)
{
    if (state_ != State_Stopped) return VFW_E_NOT_STOPPED;
    UseClock(clock);
    return S_OK;
}

void FilterGraph::UseClock(ComPtr<IReferenceClock> clock)
{
    clockChosen_ = true;
    // The choice counts as made even for a null clock. RemoveFilter clears the mark after its call
    // so that the next Pause chooses again.
    clock_ = std::move(clock);
    for (const auto& member : members_) member.filter->SetSyncSource(clock_.Get());
}

REFERENCE_TIME FilterGraph::ClockNow() const
{
    REFERENCE_TIME now = 0;
    // With no clock, the time reads as 0.
    if (clock_) clock_->GetTime(&now);
    return now;
}
