/*
 * Hands out a fixed pool of samples carved from one aligned block. SetProperties records the
 * layout, Commit allocates the block and builds one TBCMediaSample per buffer, GetBuffer pops a
 * free sample and waits on freed_ when none is free, and a sample's last Release gives it back
 * through ReleaseBuffer. samples_ owns every sample and free_ lists those in the pool, so the
 * difference in their sizes is the number handed out. The block is freed only once the allocator
 * is decommitted and that number is zero.
 */
#include "platform/dshow/base/MemAllocator.h"

#include "platform/dshow/base/MediaSample.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {
constexpr int32_t kMinAlign = 16;

// Rounds up to the next multiple of align. For example, RoundUp(100, 16) = 115 / 16 * 16 = 112,
// and a value that is already a multiple is unchanged.
size_t RoundUp(size_t value, size_t align) { return (value + align - 1) / align * align; }
}  // namespace

// memory_ comes from std::aligned_alloc, whose memory is released with std::free.
void TBCMemAllocator::AlignedFree::operator()(uint8_t* p) const { std::free(p); }

TBCMemAllocator::~TBCMemAllocator() = default;

HRESULT TBCMemAllocator::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IMemAllocator>(this, riid, out) ||
        (riid == IUnknown::iid && AnswerInterface<IMemAllocator>(this, IMemAllocator::iid, out)))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT TBCMemAllocator::SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual)
{
    if (!request || !actual) return E_POINTER;
    if (request->cBuffers < 0 || request->cbBuffer < 0 || request->cbPrefix < 0) return E_INVALIDARG;
    const int32_t align = std::max(request->cbAlign, kMinAlign);
    // The power-of-two check comes after raising the alignment to 16, so a request of 0 or 8
    // becomes 16 while a request of 24 fails here.
    if (!std::has_single_bit(uint32_t(align))) return VFW_E_BADALIGN;

    std::lock_guard lock(mutex_);
    if (committed_) return VFW_E_ALREADY_COMMITTED;
    // Samples that are out point into memory_, so the block cannot be replaced under them.
    if (OutstandingLocked() > 0) return VFW_E_BUFFERS_OUTSTANDING;
    FreeMemoryLocked();
    props_ = *request;
    props_.cbAlign = align;
    *actual = props_;
    return S_OK;
}

HRESULT TBCMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* props)
{
    if (!props) return E_POINTER;
    std::lock_guard lock(mutex_);
    *props = props_;
    return S_OK;
}

HRESULT TBCMemAllocator::Commit()
{
    std::lock_guard lock(mutex_);
    if (committed_) return S_OK;
    if (props_.cBuffers <= 0 || props_.cbBuffer <= 0) return VFW_E_SIZENOTSET;
    // A Decommit with samples still out keeps the block, so a later Commit reuses the existing
    // samples instead of allocating again.
    if (!memory_) {
        const size_t align = size_t(props_.cbAlign);
        const size_t prefix = RoundUp(size_t(props_.cbPrefix), align);
        // Prefix and buffer are both rounded to align, so every buffer start is aligned and the
        // total size is a multiple of align, as std::aligned_alloc requires. For example, prefix
        // 8, buffer 100 and align 16 give a stride of 16 + 112 = 128, with buffer i at i * 128 +
        // 16.
        const size_t stride = prefix + RoundUp(size_t(props_.cbBuffer), align);
        memory_.reset(static_cast<uint8_t*>(std::aligned_alloc(align, stride * size_t(props_.cBuffers))));
        if (!memory_) return E_OUTOFMEMORY;
        for (int32_t i = 0; i < props_.cBuffers; ++i) {
            samples_.push_back(
                std::make_unique<TBCMediaSample>(this, memory_.get() + i * stride + prefix, props_.cbBuffer));
            free_.push_back(samples_.back().get());
        }
    }
    committed_ = true;
    return S_OK;
}

HRESULT TBCMemAllocator::Decommit()
{
    {
        std::lock_guard lock(mutex_);
        if (!committed_) return S_OK;
        committed_ = false;
        // With samples still out the memory is kept; the ReleaseBuffer that brings the last one
        // back frees it.
        if (OutstandingLocked() == 0) FreeMemoryLocked();
    }
    freed_.notify_all();
    return S_OK;
}

HRESULT TBCMemAllocator::GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, uint32_t flags)
{
    if (!sample) return E_POINTER;
    *sample = nullptr;
    TBCMediaSample* taken = nullptr;
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            // This is checked after every wake. Decommit notifies all waiters, and they then leave
            // with VFW_E_NOT_COMMITTED.
            if (!committed_) return VFW_E_NOT_COMMITTED;
            if (!free_.empty()) break;
            if (flags & AM_GBF_NOWAIT) return VFW_E_TIMEOUT;
            freed_.wait(lock);
        }
        taken = free_.back();
        free_.pop_back();
        taken->ResetForDelivery();
    }
    AddRef();  // the sample's hold on its allocator, dropped in ReleaseBuffer
    // This runs outside the lock. A given start decides whether times are set at all, and end may
    // still be null.
    if (start) taken->SetTime(start, end);
    *sample = taken;
    return S_OK;
}

HRESULT TBCMemAllocator::ReleaseBuffer(IMediaSample* sample)
{
    if (!sample) return E_POINTER;
    {
        std::lock_guard lock(mutex_);
        free_.push_back(static_cast<TBCMediaSample*>(sample));
        if (!committed_ && OutstandingLocked() == 0) FreeMemoryLocked();
    }
    freed_.notify_one();
    // Drops the reference GetBuffer took for this sample. It comes last, after the lock is
    // released, because it may be the allocator's last reference.
    Release();
    return S_OK;
}

int32_t TBCMemAllocator::OutstandingLocked() const { return int32_t(samples_.size() - free_.size()); }

void TBCMemAllocator::FreeMemoryLocked()
{
    free_.clear();
    samples_.clear();
    memory_.reset();
}
