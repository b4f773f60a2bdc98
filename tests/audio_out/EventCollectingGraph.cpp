/*
 * Hosts filters for the tests and records every event they send through Notify, each stamped with
 * its arrival time. AddFilter keeps a reference to each filter and joins it to this graph; the
 * destructor and RemoveFilter make filters leave. Events are appended under lock_, and WaitFor
 * sleeps on arrived_ until a matching event is present or the timeout passes. The reference count
 * starts at 1, and Create adopts that count.
 */
#include "tests/audio_out/EventCollectingGraph.h"

#include <algorithm>

ComPtr<EventCollectingGraph> EventCollectingGraph::Create()
{
    // Attach takes over the count of 1 that refs_ starts with, without adding to it, so the last
    // Release deletes the graph.
    return ComPtr<EventCollectingGraph>::Attach(new EventCollectingGraph());
}

EventCollectingGraph::~EventCollectingGraph()
{
    // Each filter is told to leave, so no filter keeps pointing at the graph after it is deleted.
    for (const auto& filter : filters_) filter->JoinFilterGraph(nullptr, {});
}

HRESULT EventCollectingGraph::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown is answered through the IFilterGraph base only, so asking either interface for
    // IUnknown gives the same pointer.
    if (AnswerInterface<IFilterGraph>(this, riid, out) || AnswerInterface<IMediaEventSink>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IFilterGraph>(this, IFilterGraph::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t EventCollectingGraph::AddRef() { return refs_.fetch_add(1) + 1; }

uint32_t EventCollectingGraph::Release()
{
    const uint32_t left = refs_.fetch_sub(1) - 1;
    // The count is atomic, so only the Release that brings it to zero deletes the object.
    if (left == 0) delete this;
    return left;
}

HRESULT EventCollectingGraph::AddFilter(IBaseFilter* filter, const std::string& name)
{
    // The filter is stored before it joins, so it is kept even when JoinFilterGraph fails.
    filters_.emplace_back(filter);
    return filter->JoinFilterGraph(this, name);
}

HRESULT EventCollectingGraph::RemoveFilter(IBaseFilter* filter)
{
    const auto it = std::find(filters_.begin(), filters_.end(), ComPtr<IBaseFilter>(filter));
    if (it == filters_.end()) return VFW_E_NOT_FOUND;
    // The filter leaves the graph before the graph's reference to it is erased.
    filter->JoinFilterGraph(nullptr, {});
    filters_.erase(it);
    return S_OK;
}

HRESULT EventCollectingGraph::ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type)
{
    // The output pin does the whole connection; the graph plays no part in it.
    return out->Connect(in, type);
}

HRESULT EventCollectingGraph::Notify(int32_t code, intptr_t param1, intptr_t param2)
{
    {
        std::lock_guard lock(lock_);
        // The timestamp is taken under the lock at arrival, and waiters are woken after the lock
        // is released.
        events_.push_back({code, param1, param2, std::chrono::steady_clock::now()});
    }
    arrived_.notify_all();
    return S_OK;
}

std::optional<EventCollectingGraph::Event> EventCollectingGraph::WaitFor(int32_t code,
                                                                         std::chrono::milliseconds timeout)
{
    std::unique_lock lock(lock_);
    std::optional<Event> found;
    // The predicate is checked before any wait, so an event that already arrived returns at once.
    // Events are never removed, so each call returns the earliest match. When the timeout passes
    // with no match, found stays empty.
    arrived_.wait_for(lock, timeout, [&] {
        const auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.code == code; });
        if (it != events_.end()) found = *it;
        return found.has_value();
    });
    return found;
}

size_t EventCollectingGraph::Count(int32_t code)
{
    std::lock_guard lock(lock_);
    return size_t(std::count_if(events_.begin(), events_.end(), [&](const Event& e) { return e.code == code; }));
}
