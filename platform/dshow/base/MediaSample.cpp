/*
 * A sample over a buffer that its allocator supplies. The sample only points into that buffer and
 * carries the per-delivery properties: times, flags, media type and length. The reference count
 * does not destroy the sample; when it drops to zero, the sample is handed back through the
 * allocator's ReleaseBuffer. ResetForDelivery then restores one reference and clears the
 * properties for the next delivery. None of the setters or getters take a lock.
 */
#include "platform/dshow/base/MediaSample.h"

#include "platform/dshow/base/MemAllocator.h"

TBCMediaSample::TBCMediaSample(TBCMemAllocator* allocator, uint8_t* buffer, int32_t size)
    : allocator_(allocator), buffer_(buffer), size_(size), actualLength_(size)
{
}

HRESULT TBCMediaSample::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // A request for IUnknown is answered with the IMediaSample pointer.
    if (AnswerInterface<IMediaSample>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IMediaSample>(this, IMediaSample::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t TBCMediaSample::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t TBCMediaSample::Release()
{
    // acq_rel makes this thread see every other holder's writes before the buffer is given back.
    const uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) allocator_->ReleaseBuffer(this);
    return left;
}

void TBCMediaSample::ResetForDelivery()
{
    // The count restarts at one for whoever gets the sample next.
    refs_.store(1, std::memory_order_relaxed);
    actualLength_ = size_;
    hasStart_ = hasStop_ = hasMediaTime_ = false;
    sync_ = preroll_ = discontinuity_ = false;
    mediaType_.reset();
}

HRESULT TBCMediaSample::GetPointer(uint8_t** buffer)
{
    if (!buffer) return E_POINTER;
    *buffer = buffer_;
    return S_OK;
}

int32_t TBCMediaSample::GetSize() { return size_; }

HRESULT TBCMediaSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop)
{
    if (!start || !stop) return E_POINTER;
    if (!hasStart_) return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = start_;
    if (!hasStop_) {
        *stop = start_ + 1;  // a start-only sample lasts one unit
        return VFW_S_NO_STOP_TIME;
    }
    *stop = stop_;
    return S_OK;
}

HRESULT TBCMediaSample::SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop)
{
    hasStart_ = start != nullptr;
    // A stop without a start is ignored, and a null start clears both times.
    hasStop_ = hasStart_ && stop != nullptr;
    start_ = hasStart_ ? *start : 0;
    stop_ = hasStop_ ? *stop : 0;
    return S_OK;
}

HRESULT TBCMediaSample::IsSyncPoint() { return sync_ ? S_OK : S_FALSE; }
HRESULT TBCMediaSample::SetSyncPoint(bool sync)
{
    sync_ = sync;
    return S_OK;
}

HRESULT TBCMediaSample::IsPreroll() { return preroll_ ? S_OK : S_FALSE; }
HRESULT TBCMediaSample::SetPreroll(bool preroll)
{
    preroll_ = preroll;
    return S_OK;
}

int32_t TBCMediaSample::GetActualDataLength() { return actualLength_; }
HRESULT TBCMediaSample::SetActualDataLength(int32_t length)
{
    // Valid lengths run from 0 to the buffer size, inclusive.
    if (length < 0 || length > size_) return VFW_E_BUFFER_OVERFLOW;
    actualLength_ = length;
    return S_OK;
}

HRESULT TBCMediaSample::GetMediaType(AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    // S_FALSE leaves *type untouched when no type change rides on this sample.
    if (!mediaType_) return S_FALSE;
    *type = *mediaType_;
    return S_OK;
}

HRESULT TBCMediaSample::SetMediaType(const AM_MEDIA_TYPE* type)
{
    // The caller's struct is stored as a copy; null clears it.
    mediaType_ = type ? std::make_unique<AM_MEDIA_TYPE>(*type) : nullptr;
    return S_OK;
}

HRESULT TBCMediaSample::IsDiscontinuity() { return discontinuity_ ? S_OK : S_FALSE; }
HRESULT TBCMediaSample::SetDiscontinuity(bool discontinuity)
{
    discontinuity_ = discontinuity;
    return S_OK;
}

HRESULT TBCMediaSample::GetMediaTime(int64_t* start, int64_t* stop)
{
    if (!start || !stop) return E_POINTER;
    if (!hasMediaTime_) return VFW_E_MEDIA_TIME_NOT_SET;
    *start = mediaStart_;
    *stop = mediaStop_;
    return S_OK;
}

HRESULT TBCMediaSample::SetMediaTime(const int64_t* start, const int64_t* stop)
{
    if (!start) {
        hasMediaTime_ = false;
        return S_OK;
    }
    // A start without a stop fails and keeps the previous media times.
    if (!stop) return E_POINTER;
    hasMediaTime_ = true;
    mediaStart_ = *start;
    mediaStop_ = *stop;
    return S_OK;
}
