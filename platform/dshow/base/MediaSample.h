#pragma once
// A sample of a TBCMemAllocator's pool: a view of one of its buffers plus the sample's properties.
#include "platform/dshow/FilterInterfaces.h"

#include <atomic>
#include <memory>

class TBCMemAllocator;

// Ownership: the allocator creates and owns every sample. GetBuffer hands one out with one
// reference; the last Release gives it back to the pool (it is never deleted by Release).
// Threads: one holder at a time (the streaming thread it travels with); not internally locked.
class TBCMediaSample final : public IMediaSample {
public:
    TBCMediaSample(TBCMemAllocator* allocator, uint8_t* buffer, int32_t size);

    HRESULT QueryInterface(const IID& riid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;  // at 0: back to the allocator's pool

    HRESULT GetPointer(uint8_t** buffer) override;
    int32_t GetSize() override;
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) override;
    HRESULT IsSyncPoint() override;
    HRESULT SetSyncPoint(bool sync) override;
    HRESULT IsPreroll() override;
    HRESULT SetPreroll(bool preroll) override;
    int32_t GetActualDataLength() override;
    HRESULT SetActualDataLength(int32_t length) override;  // VFW_E_BUFFER_OVERFLOW beyond GetSize
    HRESULT GetMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT IsDiscontinuity() override;
    HRESULT SetDiscontinuity(bool discontinuity) override;
    HRESULT GetMediaTime(int64_t* start, int64_t* stop) override;
    HRESULT SetMediaTime(const int64_t* start, const int64_t* stop) override;

    // Allocator side: clears every property before the sample is handed out again (count 0 -> 1).
    void ResetForDelivery();

private:
    TBCMemAllocator* const allocator_;
    uint8_t* const buffer_;
    const int32_t size_;
    std::atomic<uint32_t> refs_{0};

    int32_t actualLength_ = 0;
    bool hasStart_ = false, hasStop_ = false, hasMediaTime_ = false;
    REFERENCE_TIME start_ = 0, stop_ = 0;
    int64_t mediaStart_ = 0, mediaStop_ = 0;
    bool sync_ = false, preroll_ = false, discontinuity_ = false;
    std::unique_ptr<AM_MEDIA_TYPE> mediaType_;
};
