#pragma once
// A stand-in for the graph manager that only hosts filters and collects the events they send.
#include "platform/dshow/GraphInterfaces.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

class EventCollectingGraph final : public IFilterGraph, public IMediaEventSink {
public:
    struct Event {
        int32_t code;
        intptr_t param1;
        intptr_t param2;
        std::chrono::steady_clock::time_point at;
    };

    static ComPtr<EventCollectingGraph> Create();

    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IFilterGraph: joins and leaves filters (the graph leaves them all when it dies); the rest is
    // not needed here.
    HRESULT AddFilter(IBaseFilter* filter, const std::string& name) override;
    HRESULT RemoveFilter(IBaseFilter* filter) override;
    HRESULT EnumFilters(std::vector<ComPtr<IBaseFilter>>*) override { return E_NOTIMPL; }
    HRESULT FindFilterByName(const std::string&, IBaseFilter**) override { return E_NOTIMPL; }
    HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override;
    HRESULT Reconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT Disconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT SetDefaultSyncSource() override { return E_NOTIMPL; }

    HRESULT Notify(int32_t code, intptr_t param1, intptr_t param2) override;

    // The first event with `code`, waiting up to `timeout` for it.
    std::optional<Event> WaitFor(int32_t code, std::chrono::milliseconds timeout);
    size_t Count(int32_t code);

private:
    EventCollectingGraph() = default;
    ~EventCollectingGraph();

    std::atomic<uint32_t> refs_{1};
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<Event> events_;
    std::vector<ComPtr<IBaseFilter>> filters_;
};
