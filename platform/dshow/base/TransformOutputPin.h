#pragma once
// The output pin of TBCTransformFilter (id "Out"): connects only after the input is connected.
#include "platform/dshow/base/BaseOutputPin.h"

class TBCTransformFilter;

class TBCTransformOutputPin : public TBCBaseOutputPin {
public:
    TBCTransformOutputPin(TBCTransformFilter* filter, std::string name = "Out");

    // E_INVALIDARG while the input is unconnected; else CheckTransform(input type, type).
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    // The filter's GetMediaType while the input is connected, else VFW_S_NO_MORE_ITEMS.
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    // VFW_E_NOT_CONNECTED while the input is unconnected.
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    TBCTransformFilter* Transformer() const { return transform_; }

private:
    TBCTransformFilter* const transform_;
};
