#pragma once
// The input pin of TBCTransformFilter (id "In"): forwards to the filter's transform model.
#include "platform/dshow/base/BaseInputPin.h"

class TBCTransformFilter;

// Receive and EndOfStream hold the filter's receive lock; BeginFlush and EndFlush the filter lock.
class TBCTransformInputPin : public TBCBaseInputPin {
public:
    TBCTransformInputPin(TBCTransformFilter* filter, std::string name = "In");

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;  // CheckInputType
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT CheckConnect(IPin* peer) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    TBCTransformFilter* Transformer() const { return transform_; }

private:
    TBCTransformFilter* const transform_;
};
