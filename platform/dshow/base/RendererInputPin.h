#pragma once
// The input pin of TBCBaseRenderer: forwards negotiation and streaming to the renderer.
#include "platform/dshow/base/BaseInputPin.h"

class TBCBaseRenderer;

class TBCRendererInputPin final : public TBCBaseInputPin {
public:
    // The name is the pin's id too.
    TBCRendererInputPin(TBCBaseRenderer* renderer, std::string name);

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT CompleteConnect(IPin* peer) override;
    HRESULT BreakConnect() override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;

private:
    TBCBaseRenderer* const renderer_;
};
