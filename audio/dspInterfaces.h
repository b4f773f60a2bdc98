#pragma once
// The audio DSP filter's control interfaces and the client's PCM callback. Booleans: -1 true,
// 0 false out; any non-zero value counts as true in.
#include "audio/DCDSPTypes.h"
#include "platform/com/Unknown.h"

#include <cstdint>

class TDCFilterItem;

// Implemented by a client; called on the streaming thread (OnFlush on the flushing thread).
struct IDCDSPFilterPCMCallBack : IUnknown {
    static constexpr IID iid = MakeGuid("{6E2A91C4-3F0B-4D7E-9B58-1C7A2E64D0F3}");
    // The callee may change the samples in place and must store the resulting byte count.
    virtual HRESULT OnPCMData(uint8_t* buffer, int32_t size, int32_t* newSize, TDSStream* stream) = 0;
    virtual HRESULT OnMediaTypeChanged(TDSStream* stream) = 0;
    virtual HRESULT OnFlush() = 0;

protected:
    ~IDCDSPFilterPCMCallBack() = default;
};

// Indices are positions in the effect chain; one outside it answers S_FALSE and changes nothing.
struct IDCDSPFilterInterface : IUnknown {
    static constexpr IID iid = MakeGuid("{BD78EF46-1809-11D6-A458-EDAE78F1DF12}");
    virtual HRESULT set_CallBackPCM(IDCDSPFilterPCMCallBack* callback) = 0;
    virtual HRESULT set_PCMDataBeforeMainDSP(int32_t before) = 0;
    virtual HRESULT get_EnableDelay(int32_t* enabled) = 0;
    virtual HRESULT set_EnableDelay(int32_t enabled) = 0;
    virtual HRESULT get_Delay(int32_t* delayMs) = 0;
    virtual HRESULT set_Delay(int32_t delayMs) = 0;
    virtual HRESULT get_FilterCount(int32_t* count) = 0;
    virtual HRESULT get_FilterType(int32_t index, TDCFilterType* type) = 0;
    // -1 appends; an index above the count is lowered to it.
    virtual HRESULT set_AddFilter(int32_t index, TDCFilterType type) = 0;
    // Valid while the item keeps its type.
    virtual HRESULT get_FilterName(int32_t index, const char** name) = 0;
    virtual HRESULT get_WindowShown(int32_t index, int32_t* shown) = 0;
    virtual HRESULT set_WindowShown(int32_t index, int32_t shown) = 0;
    virtual HRESULT set_DeleteFilter(int32_t index) = 0;
    virtual HRESULT get_EnableFilter(int32_t index, int32_t* enabled) = 0;
    virtual HRESULT set_EnableFilter(int32_t index, int32_t enabled) = 0;
    virtual HRESULT set_RemoveAllFilters() = 0;
    virtual HRESULT set_MoveFilter(int32_t from, int32_t to) = 0;
    virtual HRESULT set_ResetShownWindows() = 0;
    // The effect object itself, without a reference of its own; null for inert kinds.
    virtual HRESULT get_FilterClass(int32_t index, IUnknown** effect) = 0;
    // The effect's own interface (a reference); E_NOTIMPL and null for inert kinds.
    virtual HRESULT get_FilterInterface(int32_t index, IUnknown** effect) = 0;
    virtual HRESULT get_FilterItem(int32_t index, TDCFilterItem** item) = 0;
    virtual HRESULT get_EnableStreamSwitching(int32_t* enabled) = 0;
    virtual HRESULT set_EnableStreamSwitching(int32_t enabled) = 0;
    virtual HRESULT get_EnableStreamSwitchingInterface(int32_t* enabled) = 0;
    virtual HRESULT set_EnableStreamSwitchingInterface(int32_t enabled) = 0;
    virtual HRESULT get_ForceStreamSwitchingDisconnect(int32_t* enabled) = 0;
    virtual HRESULT set_ForceStreamSwitchingDisconnect(int32_t enabled) = 0;
    virtual HRESULT get_ForceStreamSwitchingStopFilter(int32_t* enabled) = 0;
    virtual HRESULT set_ForceStreamSwitchingStopFilter(int32_t enabled) = 0;
    virtual HRESULT get_EnableStreamLimitInstance(int32_t* enabled) = 0;
    virtual HRESULT set_EnableStreamLimitInstance(int32_t enabled) = 0;
    virtual HRESULT get_StreamInfo(TDSStream** stream) = 0;
    virtual HRESULT get_FilterVersion(int32_t* version) = 0;
    virtual HRESULT get_Instance(int32_t* instance) = 0;
    virtual HRESULT get_EnableBalloonHint(int32_t* enabled) = 0;
    virtual HRESULT set_EnableBalloonHint(int32_t enabled) = 0;
    virtual HRESULT get_EnableROT(int32_t* enabled) = 0;
    virtual HRESULT set_EnableROT(int32_t enabled) = 0;
    virtual HRESULT get_EnableVisualBuffering(int32_t* enabled) = 0;
    virtual HRESULT set_EnableVisualBuffering(int32_t enabled) = 0;

protected:
    ~IDCDSPFilterInterface() = default;
};

struct IDCDSPFilterVisualInterface : IUnknown {
    static constexpr IID iid = MakeGuid("{3AA3B85E-FBD5-4D30-8D3C-B78AFC24CE57}");
    virtual HRESULT get_VISafterDSP(int32_t* after) = 0;
    virtual HRESULT set_VISafterDSP(int32_t after) = 0;
    // No audio is kept for visualisation: always E_NOTIMPL, outputs untouched.
    virtual HRESULT get_VisualData(uint8_t** buffer, int32_t* size, TDSStream** stream) = 0;

protected:
    ~IDCDSPFilterVisualInterface() = default;
};
