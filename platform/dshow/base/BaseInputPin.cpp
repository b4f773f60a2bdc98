/*
 * Implements the input side of sample transport. The output pin asks GetAllocator for a candidate
 * allocator and then reports its choice through NotifyAllocator. While streaming, CheckStreaming
 * decides whether samples and end-of-stream are taken. Inactive and BreakConnect decommit the
 * chosen allocator.
 */
#include "platform/dshow/base/BaseInputPin.h"

#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/MemAllocator.h"

TBCBaseInputPin::TBCBaseInputPin(TBCBaseFilter* filter, std::string name, std::string id)
    : TBCBasePin(filter, std::move(name), PINDIR_INPUT, std::move(id))
{
}

HRESULT TBCBaseInputPin::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IMemInputPin>(this, riid, out)) return S_OK;
    return TBCBasePin::QueryInterface(riid, out);
}

HRESULT TBCBaseInputPin::GetAllocator(IMemAllocator** allocator)
{
    if (!allocator) return E_POINTER;
    std::lock_guard lock(Filter()->FilterLock());
    // Made on first request under the filter lock; nothing here resets it, so every later request,
    // across reconnections, gets the same allocator.
    if (!ownAllocator_) ownAllocator_ = MakeCom<TBCMemAllocator>();
    return ownAllocator_.CopyTo(allocator);
}

HRESULT TBCBaseInputPin::NotifyAllocator(IMemAllocator* allocator, bool readOnly)
{
    if (!allocator) return E_POINTER;
    std::lock_guard lock(Filter()->FilterLock());
    allocator_ = allocator;
    readOnly_ = readOnly;
    return S_OK;
}

HRESULT TBCBaseInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) { return E_NOTIMPL; }

HRESULT TBCBaseInputPin::Receive(IMediaSample* sample)
{
    if (!sample) return E_POINTER;
    if (const HRESULT hr = CheckStreaming(); hr != S_OK) return hr;
    AM_MEDIA_TYPE changed;
    // Only a sample that reports a new type (S_OK from GetMediaType) is checked; a sample without
    // one passes once CheckStreaming allows it.
    if (sample->GetMediaType(&changed) == S_OK && CheckMediaType(&changed) != S_OK) return VFW_E_INVALIDMEDIATYPE;
    return S_OK;
}

HRESULT TBCBaseInputPin::ReceiveCanBlock() { return S_OK; }

HRESULT TBCBaseInputPin::EndOfStream() { return CheckStreaming(); }

HRESULT TBCBaseInputPin::BeginFlush()
{
    flushing_ = true;
    return S_OK;
}

HRESULT TBCBaseInputPin::EndFlush()
{
    flushing_ = false;
    // A flush also ends a runtime error, so samples are accepted again after EndFlush.
    runtimeError_ = false;
    return S_OK;
}

HRESULT TBCBaseInputPin::CheckStreaming()
{
    if (!IsConnected()) return VFW_E_NOT_CONNECTED;
    if (flushing_) return S_FALSE;
    // Flushing is tested before the stopped state, so a flush while stopped answers S_FALSE rather
    // than VFW_E_WRONG_STATE.
    if (Filter()->IsStopped()) return VFW_E_WRONG_STATE;
    if (runtimeError_) return VFW_E_RUNTIME_ERROR;
    return S_OK;
}

HRESULT TBCBaseInputPin::Inactive()
{
    runtimeError_ = false;
    flushing_ = false;
    // The flags are cleared so the next Pause starts clean; decommitting lets an upstream thread
    // blocked in GetBuffer return.
    return allocator_ ? allocator_->Decommit() : S_OK;
}

HRESULT TBCBaseInputPin::BreakConnect()
{
    // Decommitted before the reference is dropped, since the output pin holds the same allocator.
    if (allocator_) allocator_->Decommit();
    allocator_ = nullptr;
    return S_OK;
}
