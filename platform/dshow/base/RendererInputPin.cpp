/*
 * Adapts the generic input pin to TBCBaseRenderer: each negotiation or streaming call runs the
 * base pin's part and then the renderer's hook. BreakConnect and EndFlush reverse that order,
 * calling the renderer first and the base pin after.
 */
#include "platform/dshow/base/RendererInputPin.h"

#include "platform/dshow/base/BaseRenderer.h"

TBCRendererInputPin::TBCRendererInputPin(TBCBaseRenderer* renderer, std::string name)
    : TBCBaseInputPin(renderer, std::move(name)), renderer_(renderer)
{
}

HRESULT TBCRendererInputPin::CheckMediaType(const AM_MEDIA_TYPE* type) { return renderer_->CheckMediaType(type); }

HRESULT TBCRendererInputPin::SetMediaType(const AM_MEDIA_TYPE* type)
{
    if (const HRESULT hr = TBCBaseInputPin::SetMediaType(type); FAILED(hr)) return hr;
    return renderer_->SetMediaType(type);
}

HRESULT TBCRendererInputPin::CompleteConnect(IPin* peer)
{
    if (const HRESULT hr = TBCBaseInputPin::CompleteConnect(peer); FAILED(hr)) return hr;
    return renderer_->CompleteConnect(peer);
}

HRESULT TBCRendererInputPin::BreakConnect()
{
    renderer_->BreakConnect();
    return TBCBaseInputPin::BreakConnect();
}

HRESULT TBCRendererInputPin::Receive(IMediaSample* sample)
{
    // Any result other than S_OK, including other success codes, ends the call here before the
    // renderer sees the sample.
    if (const HRESULT hr = TBCBaseInputPin::Receive(sample); hr != S_OK) return hr;
    // A sample with a type of its own (a new picture size, say) changes the connection from
    // here on; the previous sample has been rendered, since Receive returns only after it.
    AM_MEDIA_TYPE changed;
    if (sample->GetMediaType(&changed) == S_OK) {
        // This goes through this pin's own SetMediaType, so both the base pin's type and the
        // renderer's are updated; a failure rejects the sample.
        if (const HRESULT hr = SetMediaType(&changed); FAILED(hr)) return hr;
    }
    return renderer_->Receive(sample);
}

HRESULT TBCRendererInputPin::EndOfStream()
{
    // End of stream passes the same CheckStreaming gate as samples do, so it reaches the renderer
    // only when the pin accepts streaming calls.
    if (const HRESULT hr = CheckStreaming(); hr != S_OK) return hr;
    return renderer_->EndOfStream();
}

HRESULT TBCRendererInputPin::BeginFlush()
{
    TBCBaseInputPin::BeginFlush();
    return renderer_->BeginFlush();
}

HRESULT TBCRendererInputPin::EndFlush()
{
    renderer_->EndFlush();
    return TBCBaseInputPin::EndFlush();
}
