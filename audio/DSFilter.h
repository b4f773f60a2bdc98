#pragma once
// TDCDSPFilter ("Audio DSP Manager"): the transform filter between the audio decoder and the audio
// renderer. The output type is always the input type; each buffer is copied once into the output
// sample and the effect chain works on it in place.
#include "audio/DCDSPTypes.h"
#include "audio/DSFilterInputPin.h"
#include "audio/DynamicFilterList.h"
#include "audio/dspConst.h"
#include "audio/dspInterfaces.h"
#include "audio/dspLanguageEntry.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/base/TransformFilter.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

// One input pin ("Input", id "In") and one output pin ("Output", id "Out"). With stream switching
// on, every audio track gets an input pin of its own (there is always one free), one of them is
// active and the others are blocked, and IAMStreamSelect switches between them.
class TDCDSPFilter final : public TBCTransformFilter,
                           public IDCDSPFilterInterface,
                           public IDCDSPFilterVisualInterface,
                           public IAMStreamSelect {
public:
    explicit TDCDSPFilter(std::string objectName = kDSPFilterName);

    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCTransformFilter)

    // Position 0 is the first input pin, 1 the output pin, 2 and up the further input pins.
    int GetPinCount() override;
    TBCBasePin* GetPin(int index) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* peer) override;

    // IAMStreamSelect: one stream per connected input pin.
    HRESULT Count(uint32_t* streams) override;
    HRESULT Info(int32_t index, AM_MEDIA_TYPE* type, uint32_t* flags, uint32_t* lcid, uint32_t* group,
                 std::string* name, IUnknown** object, IUnknown** unk) override;
    HRESULT Enable(int32_t index, uint32_t flags) override;

    // For the input pins.
    bool ForceStopFilter() const { return fEnableForceStopFilter; }
    void ReconnectOutputIfForced();
    std::string InputPinName(int32_t index) const;

    HRESULT JoinFilterGraph(IFilterGraph* graph, const std::string& name) override;

    // Transform model.
    HRESULT CheckInputType(const AM_MEDIA_TYPE* in) override;
    HRESULT CheckTransform(const AM_MEDIA_TYPE* in, const AM_MEDIA_TYPE* out) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) override;
    HRESULT CheckConnect(PIN_DIRECTION direction, IPin* peer) override;
    HRESULT Transform(IMediaSample* in, IMediaSample* out) override;
    HRESULT StartStreaming() override;
    HRESULT BeginFlush() override;

    // IDCDSPFilterInterface
    HRESULT set_CallBackPCM(IDCDSPFilterPCMCallBack* callback) override;
    HRESULT set_PCMDataBeforeMainDSP(int32_t before) override;
    HRESULT get_EnableDelay(int32_t* enabled) override;
    HRESULT set_EnableDelay(int32_t enabled) override;
    HRESULT get_Delay(int32_t* delayMs) override;
    HRESULT set_Delay(int32_t delayMs) override;
    HRESULT get_FilterCount(int32_t* count) override;
    HRESULT get_FilterType(int32_t index, TDCFilterType* type) override;
    HRESULT set_AddFilter(int32_t index, TDCFilterType type) override;
    HRESULT get_FilterName(int32_t index, const char** name) override;
    HRESULT get_WindowShown(int32_t index, int32_t* shown) override;
    HRESULT set_WindowShown(int32_t index, int32_t shown) override;
    HRESULT set_DeleteFilter(int32_t index) override;
    HRESULT get_EnableFilter(int32_t index, int32_t* enabled) override;
    HRESULT set_EnableFilter(int32_t index, int32_t enabled) override;
    HRESULT set_RemoveAllFilters() override;
    HRESULT set_MoveFilter(int32_t from, int32_t to) override;
    HRESULT set_ResetShownWindows() override;
    HRESULT get_FilterClass(int32_t index, IUnknown** effect) override;
    HRESULT get_FilterInterface(int32_t index, IUnknown** effect) override;
    HRESULT get_FilterItem(int32_t index, TDCFilterItem** item) override;
    HRESULT get_EnableStreamSwitching(int32_t* enabled) override;
    HRESULT set_EnableStreamSwitching(int32_t enabled) override;
    HRESULT get_EnableStreamSwitchingInterface(int32_t* enabled) override;
    HRESULT set_EnableStreamSwitchingInterface(int32_t enabled) override;
    HRESULT get_ForceStreamSwitchingDisconnect(int32_t* enabled) override;
    HRESULT set_ForceStreamSwitchingDisconnect(int32_t enabled) override;
    HRESULT get_ForceStreamSwitchingStopFilter(int32_t* enabled) override;
    HRESULT set_ForceStreamSwitchingStopFilter(int32_t enabled) override;
    HRESULT get_EnableStreamLimitInstance(int32_t* enabled) override;
    HRESULT set_EnableStreamLimitInstance(int32_t enabled) override;
    HRESULT get_StreamInfo(TDSStream** stream) override;
    HRESULT get_FilterVersion(int32_t* version) override;
    HRESULT get_Instance(int32_t* instance) override;
    HRESULT get_EnableBalloonHint(int32_t* enabled) override;
    HRESULT set_EnableBalloonHint(int32_t enabled) override;
    HRESULT get_EnableROT(int32_t* enabled) override;
    HRESULT set_EnableROT(int32_t enabled) override;
    HRESULT get_EnableVisualBuffering(int32_t* enabled) override;
    HRESULT set_EnableVisualBuffering(int32_t enabled) override;

    // IDCDSPFilterVisualInterface
    HRESULT get_VISafterDSP(int32_t* after) override;
    HRESULT set_VISafterDSP(int32_t after) override;
    HRESULT get_VisualData(uint8_t** buffer, int32_t* size, TDSStream** stream) override;

    // The graph's name while the filter has it registered, else empty.
    std::string RegisteredGraphName() const;

protected:
    ~TDCDSPFilter() override;
    std::unique_ptr<TBCTransformInputPin> CreateInputPin() override;
    std::unique_ptr<TBCTransformOutputPin> CreateOutputPin() override;

private:
    // Steps of CheckInputType after the host check; streaming threads call it for format
    // changes without the filter lock (the format state has its own lock).
    HRESULT AcceptInputType(const AM_MEDIA_TYPE* in);
    // fActivePin, else the first unblocked input pin; null when all are blocked.
    TDCDSPFilterInputPin* ActivePin() const;
    int32_t ConnectedInputCount() const;
    bool StreamSelectOffered() const;
    // The active pin's type on the next output sample after a track change.
    bool AttachActiveType(IMediaSample* out);
    // Enable's steps 4 and 5 (the graph is stopped).
    void Activate(TDCDSPFilterInputPin* pin);
    void ReconnectDownstream(IFilterGraph& graph);
    // An item at `index`, or null (S_FALSE) when the index is outside the chain.
    TDCFilterItem* ItemAt(int32_t index) const { return fFilters.Item(index); }
    bool AnotherInstanceUpstream(PIN_DIRECTION direction, IPin* peer);
    void RegisterGraph();
    void RevokeGraph();
    ComPtr<IDCDSPFilterPCMCallBack> Callback() const;
    // The PCM callback and the effects over the buffer; returns the new length.
    int32_t RunChain(uint8_t* buffer, int32_t length, int32_t capacity, TDSStream stream,
                     IDCDSPFilterPCMCallBack* callback);

    const int32_t fThisInstance;

    // Format state: written on acceptance, read per buffer.
    mutable std::mutex fFormatLock;
    TDSStream fStream;
    TDSStream fRealStream;
    TDSStream fLastMediaType;
    AM_MEDIA_TYPE fCurrentMediaType;

    mutable std::mutex fCallbackLock;
    ComPtr<IDCDSPFilterPCMCallBack> fCallback;
    std::atomic<bool> fPCMDataBeforeMainDSP{false};
    std::atomic<bool> fEnableDelay{false};
    std::atomic<int32_t> fDelay{0};

    TDCFilterList fFilters;

    // Track switching. The pin list and the languages change under the filter lock while stopped.
    std::mutex FSwitchLock;
    std::vector<TDCDSPFilterInputPin*> fPinList;  // the first belongs to the base class
    std::vector<std::unique_ptr<TDCDSPFilterInputPin>> fExtraPins;
    std::atomic<TDCDSPFilterInputPin*> fActivePin{nullptr};
    std::atomic<bool> fNeedMediatypeChange{false};
    bool fInitialized = false;
    std::vector<TDCLanguageEntry> fStreamList;
    int32_t fPreferedStream = -1;

    bool FEnableRunningObjectTable = false;
    uint32_t FRunningObjectTable = 0;
    bool fEnableLimitInstance = false;
    bool fEnableStreamSwitching = false;
    bool fEnableStreamSwitchingInterface = false;
    bool fEnableForceDisconnect = false;
    std::atomic<bool> fEnableForceStopFilter{false};  // read by blocked pins while streaming
    std::atomic<bool> FEnableVisualBuffering{false};
    bool fVISafterDSP = false;
};
