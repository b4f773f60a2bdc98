#pragma once
// The graph manager's interfaces. All of them are called on the application thread, except
// IMediaEventSink::Notify, which filters call from any thread.
#include "platform/dshow/FilterInterfaces.h"
#include "platform/messages/Messages.h"

inline constexpr GUID CLSID_FilterGraph = MakeGuid("{E436EBB3-524F-11CE-9F53-0020AF0BA770}");
inline constexpr GUID CLSID_SystemClock = MakeGuid("{E436EBB1-524F-11CE-9F53-0020AF0BA770}");

inline constexpr GUID TIME_FORMAT_NONE = MakeGuid("{00000000-0000-0000-0000-000000000000}");
inline constexpr GUID TIME_FORMAT_FRAME = MakeGuid("{7B785570-8C82-11CF-BC0C-00AA00AC74F6}");
inline constexpr GUID TIME_FORMAT_MEDIA_TIME = MakeGuid("{7B785574-8C82-11CF-BC0C-00AA00AC74F6}");

struct IFilterGraph : IUnknown {
    static constexpr IID iid = MakeGuid("{56A8689F-0AD4-11CE-B03A-0020AF0BA770}");
    // Names must be unique in a graph (VFW_E_DUPLICATE_NAME).
    virtual HRESULT AddFilter(IBaseFilter* filter, const std::string& name) = 0;
    // Disconnects the filter's pins and releases it; the filter must be stopped.
    virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
    virtual HRESULT EnumFilters(std::vector<ComPtr<IBaseFilter>>* filters) = 0;
    virtual HRESULT FindFilterByName(const std::string& name, IBaseFilter** filter) = 0;
    virtual HRESULT ConnectDirect(IPin* out, IPin* in, const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT Reconnect(IPin* pin) = 0;
    virtual HRESULT Disconnect(IPin* pin) = 0;
    // The sound renderer's clock when it is in the graph and connected, else a system clock.
    virtual HRESULT SetDefaultSyncSource() = 0;
};

struct IFilterGraph2 : IFilterGraph {
    static constexpr IID iid = MakeGuid("{36B73882-C2C8-11CF-8B46-00805F6CEF60}");
    // Connects the two pins directly, negotiating the type; both pins' filters must be in the graph.
    virtual HRESULT Connect(IPin* out, IPin* in) = 0;
    // Chooses the graph's clock, replacing the default choice; null runs the graph without a clock,
    // as fast as the data comes (benchmarks, tests). Only while stopped.
    virtual HRESULT SetSyncSource(IReferenceClock* clock) = 0;
};

struct IMediaControl : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868B1-0AD4-11CE-B03A-0020AF0BA770}");
    virtual HRESULT Run() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT GetState(int32_t timeoutMs, FILTER_STATE* state) = 0;
    // Pauses, waits until every connected renderer has prerolled (or reached end of stream), then
    // stops; the renderers keep the frame they received.
    virtual HRESULT StopWhenReady() = 0;
};

struct IMediaSeeking : IUnknown {
    static constexpr IID iid = MakeGuid("{36B73880-C2C8-11CF-8B46-00805F6CEF60}");
    virtual HRESULT GetCapabilities(uint32_t* capabilities) = 0;
    virtual HRESULT CheckCapabilities(uint32_t* capabilities) = 0;
    virtual HRESULT IsFormatSupported(const GUID* format) = 0;  // S_OK or S_FALSE
    virtual HRESULT QueryPreferredFormat(GUID* format) = 0;
    virtual HRESULT GetTimeFormat(GUID* format) = 0;
    virtual HRESULT IsUsingTimeFormat(const GUID* format) = 0;
    virtual HRESULT SetTimeFormat(const GUID* format) = 0;
    virtual HRESULT GetDuration(int64_t* duration) = 0;
    virtual HRESULT GetStopPosition(int64_t* stop) = 0;
    virtual HRESULT GetCurrentPosition(int64_t* current) = 0;
    virtual HRESULT ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                                      const GUID* sourceFormat) = 0;
    // Either pointer may be null with NoPositioning.
    virtual HRESULT SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags) = 0;
    virtual HRESULT GetPositions(int64_t* current, int64_t* stop) = 0;
    virtual HRESULT GetAvailable(int64_t* earliest, int64_t* latest) = 0;
    // The playback rate, from kMinimumPlaybackRate to kMaximumPlaybackRate (E_INVALIDARG
    // otherwise); it lasts until changed, across seeks and stops.
    virtual HRESULT SetRate(double rate) = 0;
    virtual HRESULT GetRate(double* rate) = 0;
    virtual HRESULT GetPreroll(int64_t* preroll) = 0;
};

inline constexpr double kMinimumPlaybackRate = 0.25;
inline constexpr double kMaximumPlaybackRate = 4.0;
// False for NaN too.
inline bool IsPlaybackRate(double rate) { return rate >= kMinimumPlaybackRate && rate <= kMaximumPlaybackRate; }

struct IMediaEventSink : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868A2-0AD4-11CE-B03A-0020AF0BA770}");
    // Any thread. EC_COMPLETE from a renderer is counted: the graph reports one EC_COMPLETE when
    // every connected renderer has sent it while running.
    virtual HRESULT Notify(int32_t code, intptr_t param1, intptr_t param2) = 0;
};

struct IMediaEventEx : IUnknown {
    static constexpr IID iid = MakeGuid("{56A868C0-0AD4-11CE-B03A-0020AF0BA770}");
    // Time-out 0: E_ABORT at once when no event waits.
    virtual HRESULT GetEvent(int32_t* code, intptr_t* param1, intptr_t* param2, int32_t timeoutMs) = 0;
    virtual HRESULT WaitForCompletion(int32_t timeoutMs, int32_t* code) = 0;
    virtual HRESULT FreeEventParams(int32_t code, intptr_t param1, intptr_t param2) = 0;
    // Posts (message, 0, instanceData) to `window` whenever an event is queued; 0 stops posting.
    virtual HRESULT SetNotifyWindow(HWND window, uint32_t message, intptr_t instanceData) = 0;
};

// The system objects that CoCreateInstance gives on Windows.
HRESULT CreateFilterGraph(IFilterGraph2** graph);
HRESULT CreateSystemClock(IReferenceClock** clock);
