/*
 * Stands in for the filter graph in tests. AddFilter and RemoveFilter only ask the filter to join
 * or leave this object, and the other graph calls answer E_NOTIMPL. Notify appends each event code
 * to a list under the mutex and wakes any thread blocked in Events, which tests call to wait for
 * notifications that may come from another thread and then compare the codes in arrival order.
 * Both event parameters are dropped.
 */
#pragma once
// The least of a graph that a filter talks to: membership and an event sink that records events.
#include "platform/com/RefCounted.h"
#include "platform/dshow/GraphInterfaces.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class EventGraph final : public IFilterGraph, public IMediaEventSink {
public:
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (AnswerInterface<IFilterGraph>(this, riid, out) || AnswerInterface<IMediaEventSink>(this, riid, out))
            return S_OK;
        // IUnknown is answered through the IFilterGraph base, so every request for IUnknown yields
        // that one pointer rather than an ambiguous choice between the two bases.
        if (riid == IUnknown::iid) return QueryInterface(IFilterGraph::iid, out);
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return refs_.Increment(); }
    uint32_t Release() override
    {
        const uint32_t left = refs_.Decrement();
        // The destructor is private, so Release is the only way to destroy the object and it
        // cannot live on the stack; left is a local, so returning it after the delete is fine.
        if (left == 0) delete this;
        return left;
    }

    HRESULT AddFilter(IBaseFilter* filter, const std::string& name) override
    {
        return filter->JoinFilterGraph(this, name);
    }
    // A null graph and an empty name tell the filter to leave whatever graph it joined.
    HRESULT RemoveFilter(IBaseFilter* filter) override { return filter->JoinFilterGraph(nullptr, {}); }
    HRESULT EnumFilters(std::vector<ComPtr<IBaseFilter>>*) override { return E_NOTIMPL; }
    HRESULT FindFilterByName(const std::string&, IBaseFilter**) override { return E_NOTIMPL; }
    HRESULT ConnectDirect(IPin*, IPin*, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT Reconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT Disconnect(IPin*) override { return E_NOTIMPL; }
    HRESULT SetDefaultSyncSource() override { return E_NOTIMPL; }

    HRESULT Notify(int32_t code, intptr_t, intptr_t) override
    {
        {
            std::lock_guard lock(mutex_);
            codes_.push_back(code);
        }
        // Waiters are woken after the lock is dropped, so a woken Events call does not block again
        // on the mutex.
        arrived_.notify_all();
        return S_OK;
    }

    // The events so far, after waiting up to `timeout` for at least `count` of them.
    std::vector<int32_t> Events(size_t count = 0, std::chrono::milliseconds timeout = std::chrono::milliseconds(0))
    {
        std::unique_lock lock(mutex_);
        // With the default count of 0 this returns at once; if the timeout passes first, the
        // shorter list is returned anyway, so callers must check its size.
        arrived_.wait_for(lock, timeout, [&] { return codes_.size() >= count; });
        return codes_;
    }

private:
    ~EventGraph() = default;
    RefCount refs_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<int32_t> codes_;
};
