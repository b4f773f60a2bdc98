#pragma once
// The graph manager: holds the filters of one medium, connects them, drives their states with one
// clock, seeks the source and reports the graph's events. Control calls come from one thread (the
// application's, or a preview grabber's); IMediaEventSink::Notify from any thread.
#include "platform/dshow/GraphInterfaces.h"
#include "platform/dshow/graph/GraphEventQueue.h"
#include "platform/dshow/graph/GraphTopology.h"
#include "platform/dshow/graph/RendererCompletion.h"
#include "platform/dshow/graph/StreamTimeline.h"
#include "platform/com/RefCounted.h"

#include <functional>
#include <string>
#include <vector>

class FilterGraph final : public IFilterGraph2,
                          public IMediaControl,
                          public IMediaSeeking,
                          public IMediaEventEx,
                          public IMediaEventSink {
public:
    FilterGraph() = default;

    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IFilterGraph2
    HRESULT AddFilter(IBaseFilter* filter, const std::string& name) override;
    HRESULT RemoveFilter(IBaseFilter* filter) override;
    HRESULT EnumFilters(std::vector<ComPtr<IBaseFilter>>* filters) override;
    HRESULT FindFilterByName(const std::string& name, IBaseFilter** filter) override;
    HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) override;
    HRESULT Reconnect(IPin* pin) override;
    HRESULT Disconnect(IPin* pin) override;
    HRESULT SetDefaultSyncSource() override;
    HRESULT Connect(IPin* out, IPin* in) override;
    HRESULT SetSyncSource(IReferenceClock* clock) override;

    // IMediaControl
    HRESULT Run() override;
    HRESULT Pause() override;
    HRESULT Stop() override;
    HRESULT GetState(int32_t timeoutMs, FILTER_STATE* state) override;
    HRESULT StopWhenReady() override;

    // IMediaSeeking
    HRESULT GetCapabilities(uint32_t* capabilities) override;
    HRESULT CheckCapabilities(uint32_t* capabilities) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT GetStopPosition(int64_t* stop) override;
    HRESULT GetCurrentPosition(int64_t* current) override;
    HRESULT ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                              const GUID* sourceFormat) override;
    HRESULT SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(int64_t* preroll) override;

    // IMediaEventEx
    HRESULT GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2, int32_t timeoutMs) override;
    HRESULT WaitForCompletion(int32_t timeoutMs, int32_t* code) override;
    HRESULT FreeEventParams(int32_t code, intptr_t param1, intptr_t param2) override;
    HRESULT SetNotifyWindow(HWND window, uint32_t message, intptr_t instanceData) override;

    // IMediaEventSink
    HRESULT Notify(int32_t code, intptr_t param1, intptr_t param2) override;

private:
    struct Member {
        ComPtr<IBaseFilter> filter;
        std::string name;
    };

    ~FilterGraph();

    bool Holds(IBaseFilter* filter) const;
    FilterList Filters() const;
    std::vector<const void*> ConnectedRenderers() const;
    void Leave(const Member& member);
    void UseClock(ComPtr<IReferenceClock> clock);
    REFERENCE_TIME ClockNow() const;

    // State changes travel downstream first; the first failure is returned, every filter is tried.
    HRESULT ForEachDownstreamFirst(const std::function<HRESULT(IBaseFilter*)>& change);
    HRESULT PauseFilters();
    HRESULT RunFilters();
    // Waits up to `timeoutMs` for every filter to finish its transition: S_OK,
    // VFW_S_STATE_INTERMEDIATE or VFW_S_CANT_CUE.
    HRESULT WaitForFilters(uint32_t timeoutMs);
    // A new run or a new segment: no renderer has reached the end yet.
    void ArmCompletion();

    std::vector<ComPtr<IMediaSeeking>> SeekableSources() const;
    REFERENCE_TIME Duration() const;
    REFERENCE_TIME Position() const;
    // Seeks every source and starts a new segment at the position it lands on.
    HRESULT SeekSources(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags);

    RefCount refs_;
    std::vector<Member> members_;
    ComPtr<IReferenceClock> clock_;
    bool clockChosen_ = false;  // by SetDefaultSyncSource or SetSyncSource; else chosen at the first Pause
    FILTER_STATE state_ = State_Stopped;
    StreamTimeline timeline_;
    RendererCompletion completion_;
    GraphEventQueue events_;
};
