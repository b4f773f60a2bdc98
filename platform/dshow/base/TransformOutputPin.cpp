/*
 * Links the output side of TBCTransformFilter and makes all output negotiation depend on the
 * input. Types are checked against the input's current type with CheckTransform and offered only
 * while the input is connected. CheckConnect refuses any peer until then. Other calls go to the
 * filter with PINDIR_OUTPUT, and the buffer size comes from the filter's DecideBufferSize.
 */
#include "platform/dshow/base/TransformOutputPin.h"

#include "platform/dshow/base/TransformFilter.h"

TBCTransformOutputPin::TBCTransformOutputPin(TBCTransformFilter* filter, std::string name)
    : TBCBaseOutputPin(filter, std::move(name), "Out"), transform_(filter)
{
}

HRESULT TBCTransformOutputPin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    TBCTransformInputPin* input = transform_->InputPin();
    if (!input->IsConnected()) return E_INVALIDARG;
    // Every candidate output type is judged together with the input type currently in use.
    return transform_->CheckTransform(&input->CurrentMediaType(), type);
}

HRESULT TBCTransformOutputPin::SetMediaType(const AM_MEDIA_TYPE* type)
{
    if (const HRESULT hr = TBCBaseOutputPin::SetMediaType(type); FAILED(hr)) return hr;
    return transform_->SetMediaType(PINDIR_OUTPUT, type);
}

HRESULT TBCTransformOutputPin::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    // VFW_S_NO_MORE_ITEMS is a success code, so an enumeration sees an empty list instead of an
    // error while the input is unconnected.
    if (!transform_->InputPin()->IsConnected()) return VFW_S_NO_MORE_ITEMS;
    return transform_->GetMediaType(position, type);
}

HRESULT TBCTransformOutputPin::CheckConnect(IPin* peer)
{
    if (!transform_->InputPin()->IsConnected()) return VFW_E_NOT_CONNECTED;
    if (const HRESULT hr = transform_->CheckConnect(PINDIR_OUTPUT, peer); FAILED(hr)) return hr;
    return TBCBaseOutputPin::CheckConnect(peer);
}

HRESULT TBCTransformOutputPin::CompleteConnect(IPin* peer)
{
    if (const HRESULT hr = TBCBaseOutputPin::CompleteConnect(peer); FAILED(hr)) return hr;
    return transform_->CompleteConnect(PINDIR_OUTPUT, peer);
}

HRESULT TBCTransformOutputPin::BreakConnect()
{
    // The filter learns of the break before the base pin drops the connection.
    transform_->BreakConnect(PINDIR_OUTPUT);
    return TBCBaseOutputPin::BreakConnect();
}

HRESULT TBCTransformOutputPin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request)
{
    return transform_->DecideBufferSize(allocator, request);
}
