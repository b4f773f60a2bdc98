#pragma once
// IMemAllocator with a fixed pool of equally sized buffers in one aligned block.
#include "platform/com/RefCounted.h"
#include "platform/dshow/base/MediaSample.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

// Threads: any; every method takes the allocator's own lock (an innermost lock: nothing is called
// out while it is held).
// Lifetime: each sample handed out holds a reference to the allocator, so the allocator lives
// until the last sample is back. The buffer memory is freed once the allocator is decommitted and
// every sample has come back (or at SetProperties/destruction).
class TBCMemAllocator final : public IMemAllocator {
public:
    TBCMemAllocator() = default;

    HRESULT QueryInterface(const IID& riid, void** out) override;

    // cbAlign is raised to at least 16 and must be a power of two (VFW_E_BADALIGN); cbPrefix bytes
    // precede each buffer. VFW_E_ALREADY_COMMITTED while committed, VFW_E_BUFFERS_OUTSTANDING while
    // samples are out.
    HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override;
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) override;
    // VFW_E_SIZENOTSET before SetProperties gave at least one non-empty buffer.
    HRESULT Commit() override;
    // Wakes every thread blocked in GetBuffer with VFW_E_NOT_COMMITTED. Samples out stay valid.
    HRESULT Decommit() override;
    // Blocks until a sample is free or the allocator is decommitted; with AM_GBF_NOWAIT returns
    // VFW_E_TIMEOUT at once instead of blocking. The times, when given, are set on the sample.
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, uint32_t flags) override;
    // Called by a sample on its last Release; not for other callers.
    HRESULT ReleaseBuffer(IMediaSample* sample) override;

    ORBISK_COM_REFCOUNT(TBCMemAllocator)

private:
    ~TBCMemAllocator();
    void FreeMemoryLocked();
    int32_t OutstandingLocked() const;

    struct AlignedFree {
        void operator()(uint8_t* p) const;
    };

    std::mutex mutex_;
    std::condition_variable freed_;
    ALLOCATOR_PROPERTIES props_;                            // mutex_
    bool committed_ = false;                                // mutex_
    std::unique_ptr<uint8_t, AlignedFree> memory_;          // mutex_
    std::vector<std::unique_ptr<TBCMediaSample>> samples_;  // mutex_
    std::vector<TBCMediaSample*> free_;                     // mutex_
};
