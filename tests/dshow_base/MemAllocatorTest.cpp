/*
 * Exercises the memory allocator and its samples through IMemAllocator and IMediaSample: alignment
 * rules, properties before Commit and Commit before GetBuffer, GetBuffer blocking on an empty
 * pool, Decommit waking waiters, and samples reset on reuse. Helpers size an allocator without
 * committing it, take one buffer, or take one on another thread so a blocked GetBuffer shows as an
 * unready future. kGrace is how long a call must stay blocked to count as waiting, and kPatience
 * how long it may take to count as finished.
 */
#include "platform/dshow/base/MemAllocator.h"

#include <gtest/gtest.h>

#include <future>

namespace {
constexpr std::chrono::milliseconds kPatience{5000};
constexpr std::chrono::milliseconds kGrace{50};

// Only sets the properties; the caller must Commit, and the granted values are discarded. EXPECT
// is used because gtest's ASSERT cannot return a value.
ComPtr<IMemAllocator> MakeAllocator(int32_t buffers, int32_t size = 1000, int32_t align = 0, int32_t prefix = 0)
{
    ComPtr<IMemAllocator> allocator = MakeCom<TBCMemAllocator>();
    ALLOCATOR_PROPERTIES request{buffers, size, align, prefix}, actual;
    EXPECT_EQ(allocator->SetProperties(&request, &actual), S_OK);
    return allocator;
}

// On failure the expectation is recorded and the returned sample is empty.
ComPtr<IMediaSample> Take(IMemAllocator* allocator, uint32_t flags = 0)
{
    ComPtr<IMediaSample> sample;
    EXPECT_EQ(allocator->GetBuffer(sample.Put(), nullptr, nullptr, flags), S_OK);
    return sample;
}

// Only the raw pointer is captured, so the caller must keep the allocator alive until the future
// is ready. The sample is released when the lambda returns, so a successful background take holds
// no buffer.
std::future<HRESULT> TakeInBackground(IMemAllocator* allocator)
{
    return std::async(std::launch::async, [allocator] {
        ComPtr<IMediaSample> sample;
        return allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0);
    });
}
}  // namespace

TEST(MemAllocator, AlignmentIsAtLeastSixteenAndAPowerOfTwo)
{
    struct Case {
        int32_t requested;
        HRESULT result;
        int32_t granted;
    };
    // 0 and 4 are raised to 16, 64 is kept, and 24 is refused because it is not a power of two.
    for (const Case c : {Case{0, S_OK, 16}, Case{4, S_OK, 16}, Case{64, S_OK, 64}, Case{24, VFW_E_BADALIGN, 0}}) {
        ComPtr<IMemAllocator> allocator = MakeCom<TBCMemAllocator>();
        // The 8-byte prefix makes the alignment check meaningful: the data pointer after the
        // prefix must still be aligned, and the size excludes the prefix.
        ALLOCATOR_PROPERTIES request{3, 100, c.requested, 8}, actual;
        ASSERT_EQ(allocator->SetProperties(&request, &actual), c.result) << c.requested;
        if (c.result != S_OK) continue;
        EXPECT_EQ(actual.cbAlign, c.granted);
        ASSERT_EQ(allocator->Commit(), S_OK);
        // Samples are kept so that each Take gets a distinct buffer instead of a recycled one.
        std::vector<ComPtr<IMediaSample>> samples;
        for (int i = 0; i < 3; ++i) {
            samples.push_back(Take(allocator.Get()));
            uint8_t* data = nullptr;
            samples.back()->GetPointer(&data);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % uintptr_t(c.granted), 0u);
            EXPECT_EQ(samples.back()->GetSize(), 100);
        }
    }
}

TEST(MemAllocator, RefusesUntilSizedAndCommitted)
{
    ComPtr<IMemAllocator> allocator = MakeCom<TBCMemAllocator>();
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    ComPtr<IMediaSample> sample;
    EXPECT_EQ(allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    ALLOCATOR_PROPERTIES request{1, 10, 0, 0}, actual;
    ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
    ASSERT_EQ(allocator->Commit(), S_OK);
    // Properties cannot change while the allocator is committed.
    EXPECT_EQ(allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
}

TEST(MemAllocator, GetBufferBlocksUntilASampleComesBack)
{
    ComPtr<IMemAllocator> allocator = MakeAllocator(2);
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> first = Take(allocator.Get()), second = Take(allocator.Get());
    ComPtr<IMediaSample> none;
    // With both buffers held, AM_GBF_NOWAIT returns VFW_E_TIMEOUT instead of blocking.
    EXPECT_EQ(allocator->GetBuffer(none.Put(), nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);

    std::future<HRESULT> waiting = TakeInBackground(allocator.Get());
    EXPECT_EQ(waiting.wait_for(kGrace), std::future_status::timeout);
    first = nullptr;  // last release: back to the pool
    ASSERT_EQ(waiting.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(waiting.get(), S_OK);
}

TEST(MemAllocator, DecommitWakesEveryWaiterAndKeepsOutstandingSamplesValid)
{
    ComPtr<IMemAllocator> allocator = MakeAllocator(1);
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> out = Take(allocator.Get());
    // The one buffer is held, so both background takes must block.
    std::future<HRESULT> a = TakeInBackground(allocator.Get());
    std::future<HRESULT> b = TakeInBackground(allocator.Get());
    EXPECT_EQ(a.wait_for(kGrace), std::future_status::timeout);

    // Decommit must release every blocked GetBuffer with VFW_E_NOT_COMMITTED rather than leave any
    // waiting.
    ASSERT_EQ(allocator->Decommit(), S_OK);
    ASSERT_EQ(a.wait_for(kPatience), std::future_status::ready);
    ASSERT_EQ(b.wait_for(kPatience), std::future_status::ready);
    EXPECT_EQ(a.get(), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(b.get(), VFW_E_NOT_COMMITTED);

    uint8_t* data = nullptr;
    out->GetPointer(&data);
    data[0] = 42;  // still ours: AddressSanitizer would catch a freed buffer
    ALLOCATOR_PROPERTIES request{2, 10, 0, 0}, actual;
    // Resizing is refused while a sample is out, even after Decommit, and allowed once the last
    // one is released.
    EXPECT_EQ(allocator->SetProperties(&request, &actual), VFW_E_BUFFERS_OUTSTANDING);
    out = nullptr;
    EXPECT_EQ(allocator->SetProperties(&request, &actual), S_OK);
}

TEST(MemAllocator, SampleKeepsItsAllocatorAliveAndIsResetWhenReused)
{
    ComPtr<IMemAllocator> allocator = MakeAllocator(1);
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> sample = Take(allocator.Get());
    const REFERENCE_TIME start = 5, stop = 9;
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(true);
    sample->SetDiscontinuity(true);
    sample->SetActualDataLength(3);
    AM_MEDIA_TYPE type;
    type.majortype = MEDIATYPE_Audio;
    sample->SetMediaType(&type);
    sample = nullptr;

    // With one buffer, this is the same buffer again, and every value set above must be cleared.
    sample = Take(allocator.Get());
    REFERENCE_TIME a = 0, b = 0;
    AM_MEDIA_TYPE none;
    EXPECT_EQ(sample->GetTime(&a, &b), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(sample->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(sample->IsDiscontinuity(), S_FALSE);
    // The data length resets to the full buffer size of 1000 from MakeAllocator.
    EXPECT_EQ(sample->GetActualDataLength(), 1000);
    EXPECT_EQ(sample->GetMediaType(&none), S_FALSE);

    allocator->Decommit();
    allocator = nullptr;  // the sample still holds it
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    // 999 is the last byte of the 1000-byte buffer.
    data[999] = 1;
}

TEST(MediaSample, TimesAndLengthFollowTheirContract)
{
    ComPtr<IMemAllocator> allocator = MakeAllocator(1, 100);
    ASSERT_EQ(allocator->Commit(), S_OK);
    ComPtr<IMediaSample> sample = Take(allocator.Get());
    const REFERENCE_TIME start = 100, stop = 200;
    REFERENCE_TIME a = 0, b = 0;

    // A start without a stop is kept and reported with VFW_S_NO_STOP_TIME.
    sample->SetTime(&start, nullptr);
    EXPECT_EQ(sample->GetTime(&a, &b), VFW_S_NO_STOP_TIME);
    EXPECT_EQ(a, 100);
    sample->SetTime(&start, &stop);
    EXPECT_EQ(sample->GetTime(&a, &b), S_OK);
    EXPECT_EQ(b, 200);
    // Passing null for both clears the time.
    sample->SetTime(nullptr, nullptr);
    EXPECT_EQ(sample->GetTime(&a, &b), VFW_E_SAMPLE_TIME_NOT_SET);

    EXPECT_EQ(sample->GetMediaTime(&a, &b), VFW_E_MEDIA_TIME_NOT_SET);
    sample->SetMediaTime(&start, &stop);
    EXPECT_EQ(sample->GetMediaTime(&a, &b), S_OK);

    // The limit is the buffer size of 100: 101 overflows and 100 fits.
    EXPECT_EQ(sample->SetActualDataLength(101), VFW_E_BUFFER_OVERFLOW);
    EXPECT_EQ(sample->SetActualDataLength(100), S_OK);
}
