// IMediaControl of the graph manager: state changes, the start time, cueing.
#include "platform/dshow/graph/FilterGraph.h"

#include <algorithm>
#include <chrono>

namespace {

// Between the clock reading and stream time 0: time for every filter to receive Run.
constexpr REFERENCE_TIME kStartMargin = 20 * kUnitsPerMillisecond;
// How long Run waits for the renderers to hold their first samples, so that playback does not
// start late; a source that cannot deliver only delays the start by this much.
constexpr uint32_t kRunCueTimeoutMs = 2000;
// StopWhenReady's bound: a stalled source must not hang the caller.
constexpr uint32_t kStopWhenReadyTimeoutMs = 10000;

using Clock = std::chrono::steady_clock;

}  // namespace

HRESULT FilterGraph::ForEachDownstreamFirst(const std::function<HRESULT(IBaseFilter*)>& change)
{
    HRESULT result = S_OK;
    for (const auto& filter : DownstreamFirst(Filters())) {
        const HRESULT hr = change(filter.Get());
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    return result;
}

void FilterGraph::ArmCompletion()
{
    completion_.Arm(ConnectedRenderers());
    events_.ForgetCompletion();
}

HRESULT FilterGraph::PauseFilters()
{
    if (state_ == State_Running) timeline_.Pause(ClockNow());
    return ForEachDownstreamFirst([](IBaseFilter* f) { return f->Pause(); });
}

HRESULT FilterGraph::RunFilters()
{
    WaitForFilters(kRunCueTimeoutMs);
    const REFERENCE_TIME start = timeline_.Run(ClockNow(), kStartMargin);
    completion_.Recount();
    return ForEachDownstreamFirst([start](IBaseFilter* f) { return f->Run(start); });
}

HRESULT FilterGraph::WaitForFilters(uint32_t timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    HRESULT result = S_OK;
    for (const auto& member : members_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        FILTER_STATE state;
        const HRESULT hr = member.filter->GetState(uint32_t(std::max<int64_t>(0, left.count())), &state);
        if (hr == VFW_S_STATE_INTERMEDIATE || (hr == VFW_S_CANT_CUE && result == S_OK)) result = hr;
    }
    return result;
}

HRESULT FilterGraph::Pause()
{
    if (state_ == State_Stopped) {
        if (!clockChosen_) SetDefaultSyncSource();
        ArmCompletion();
    }
    const HRESULT hr = PauseFilters();
    state_ = State_Paused;
    if (FAILED(hr)) {
        Stop();
        return hr;
    }
    return WaitForFilters(0) == VFW_S_STATE_INTERMEDIATE ? S_FALSE : S_OK;
}

HRESULT FilterGraph::Run()
{
    if (state_ == State_Running) return S_OK;
    if (state_ == State_Stopped) {
        const HRESULT hr = Pause();
        if (FAILED(hr)) return hr;
    }
    const HRESULT hr = RunFilters();
    state_ = State_Running;
    if (FAILED(hr)) {
        Stop();
        return hr;
    }
    return S_OK;
}

HRESULT FilterGraph::Stop()
{
    if (state_ == State_Stopped) return S_OK;
    const REFERENCE_TIME reached = Position();
    const bool moved = reached != timeline_.SegmentStart();
    completion_.Disarm();
    const HRESULT hr = ForEachDownstreamFirst([](IBaseFilter* f) { return f->Stop(); });
    state_ = State_Stopped;
    // The next run continues where this one ended.
    if (moved) {
        int64_t target = reached;
        SeekSources(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    }
    timeline_.StartSegment(reached);
    return hr;
}

HRESULT FilterGraph::GetState(int32_t timeoutMs, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    *state = state_;
    if (state_ == State_Stopped) return S_OK;
    return WaitForFilters(timeoutMs < 0 ? UINT32_MAX : uint32_t(timeoutMs));
}

HRESULT FilterGraph::StopWhenReady()
{
    const HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
    WaitForFilters(kStopWhenReadyTimeoutMs);
    return Stop();
}
