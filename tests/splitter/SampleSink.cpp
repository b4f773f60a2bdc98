/*
 * Implements a test renderer. SampleSinkPin copies each sample's times, flags, media type change
 * and bytes into a ReceivedSample under the sink's mutex. It then notifies the condition variable
 * that WaitFor, HoldAfter and BeginFlush share. Receive can block while `samples` holds at least
 * holdAfter_ entries, until a flush or a higher limit releases it. GetAllocator may offer
 * LimitedAllocator to cap buffer sizes, and the `flushes` counter stamps each sample with the
 * flushes seen before it.
 */
#include "SampleSink.h"

#include "platform/dshow/base/MediaSample.h"
#include "platform/dshow/base/MemAllocator.h"

#include <algorithm>

namespace {

constexpr CLSID kSinkClsid = MakeGuid("{5A3E0B7C-91D2-4F7E-8C1B-2B7D9E4A6C10}");
// Upper bound on a hold in Receive, so a test that never releases the hold still ends.
constexpr auto kLongestHold = std::chrono::seconds(20);

// A pool whose buffers never exceed a size, whatever the output pin asks for.
class LimitedAllocator final : public IMemAllocator {
public:
    // `limit` is the largest buffer size in bytes; all other calls go straight to a
    // TBCMemAllocator pool.
    explicit LimitedAllocator(int32_t limit) : limit_(limit) {}
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (!out) return E_POINTER;
        // An IUnknown request is answered with the IMemAllocator pointer, the only interface this
        // class answers for.
        if (AnswerInterface<IMemAllocator>(this, riid, out) ||
            (riid == IUnknown::iid && AnswerInterface<IMemAllocator>(this, IMemAllocator::iid, out)))
            return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT SetProperties(const ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override
    {
        ALLOCATOR_PROPERTIES limited = *request;
        // A request for 65536-byte buffers with a limit of 4096 goes on as 4096; the buffer count
        // and alignment pass unchanged.
        limited.cbBuffer = std::min(limited.cbBuffer, limit_);
        return pool_->SetProperties(&limited, actual);
    }
    HRESULT GetProperties(ALLOCATOR_PROPERTIES* props) override { return pool_->GetProperties(props); }
    HRESULT Commit() override { return pool_->Commit(); }
    HRESULT Decommit() override { return pool_->Decommit(); }
    HRESULT GetBuffer(IMediaSample** sample, REFERENCE_TIME* start, REFERENCE_TIME* end, uint32_t flags) override
    {
        return pool_->GetBuffer(sample, start, end, flags);
    }
    HRESULT ReleaseBuffer(IMediaSample* sample) override { return pool_->ReleaseBuffer(sample); }

    ORBISK_COM_REFCOUNT(LimitedAllocator)

private:
    // The destructor is private, so the object ends only through its reference count.
    ~LimitedAllocator() = default;
    const int32_t limit_;
    ComPtr<IMemAllocator> pool_ = MakeCom<TBCMemAllocator>();
};

std::optional<AM_MEDIA_TYPE> NewType(IMediaSample* sample)
{
    AM_MEDIA_TYPE type;
    // GetMediaType returns S_OK only when the sample carries a new type; otherwise no type is
    // recorded.
    if (sample->GetMediaType(&type) == S_OK) return type;
    return std::nullopt;
}

}  // namespace

SampleSinkPin::SampleSinkPin(SampleSink* sink) : TBCBaseInputPin(sink, "In"), sink_(sink) {}

HRESULT SampleSinkPin::CheckMediaType(const AM_MEDIA_TYPE*) { return S_OK; }

HRESULT SampleSinkPin::GetAllocator(IMemAllocator** allocator)
{
    // Zero means no limit, and the base pin's own allocator is offered.
    if (!sink_->bufferLimit_) return TBCBaseInputPin::GetAllocator(allocator);
    return MakeCom<LimitedAllocator>(sink_->bufferLimit_).CopyTo(allocator);
}

HRESULT SampleSinkPin::Receive(IMediaSample* sample)
{
    // A sample the base Receive refuses (for example while flushing) is not recorded.
    if (const HRESULT hr = TBCBaseInputPin::Receive(sample); hr != S_OK) return hr;
    ReceivedSample received;
    REFERENCE_TIME start = 0, stop = 0;
    // GetTime returns a success code for a start alone and S_OK only when both times are set, so a
    // start without a stop is kept as the start only.
    const HRESULT times = sample->GetTime(&start, &stop);
    if (SUCCEEDED(times)) received.start = start;
    if (times == S_OK) received.stop = stop;
    int64_t mediaStart = 0, mediaStop = 0;
    if (sample->GetMediaTime(&mediaStart, &mediaStop) == S_OK) received.mediaStart = mediaStart;
    received.sync = sample->IsSyncPoint() == S_OK;
    received.discontinuity = sample->IsDiscontinuity() == S_OK;
    received.preroll = sample->IsPreroll() == S_OK;
    received.newType = NewType(sample);
    uint8_t* data = nullptr;
    sample->GetPointer(&data);
    // Copies the payload, so the recorded bytes stay valid after the sample's buffer goes back to
    // its allocator.
    received.data.assign(data, data + sample->GetActualDataLength());

    std::unique_lock lock(sink_->mutex_);
    // A flush that began since the check above refuses the sample, as it would have before: else
    // a sample of the old segment would count as one after the flush.
    if (IsFlushing()) return S_FALSE;
    // Stamps the sample with the current flush count, so tests can tell the segments apart.
    received.flushes = sink_->flushes;
    sink_->samples.push_back(std::move(received));
    sink_->changed_.notify_all();
    // Waits, with the lock released, until a flush begins or the hold limit rises above the count.
    // With HoldAfter(3), the third sample's Receive blocks, since 3 is not below 3.
    sink_->changed_.wait_for(lock, kLongestHold,
                             [&] { return IsFlushing() || sink_->samples.size() < sink_->holdAfter_; });
    return S_OK;
}

HRESULT SampleSinkPin::EndOfStream()
{
    if (const HRESULT hr = TBCBaseInputPin::EndOfStream(); hr != S_OK) return hr;
    std::lock_guard lock(sink_->mutex_);
    sink_->endOfStream = true;
    sink_->changed_.notify_all();
    return S_OK;
}

HRESULT SampleSinkPin::BeginFlush()
{
    std::lock_guard lock(sink_->mutex_);
    // The base BeginFlush runs under the sink's mutex, so Receive's flush check and this count
    // change happen in one order.
    TBCBaseInputPin::BeginFlush();
    ++sink_->flushes;
    // A flush clears an earlier end of stream; a later EndOfStream sets it again.
    sink_->endOfStream = false;
    sink_->changed_.notify_all();
    return S_OK;
}

HRESULT SampleSinkPin::EndFlush() { return TBCBaseInputPin::EndFlush(); }

HRESULT SampleSinkPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    std::lock_guard lock(sink_->mutex_);
    sink_->segmentStart = start;
    return TBCBaseInputPin::NewSegment(start, stop, rate);
}

SampleSink::SampleSink() : TBCBaseFilter(kSinkClsid, "Sample sink"), pin_(this) {}

void SampleSink::HoldAfter(size_t samplesBeforeHold)
{
    std::lock_guard lock(mutex_);
    // SIZE_MAX, which ReleaseHold passes, never holds Receive; the notify wakes a held Receive to
    // recheck its condition.
    holdAfter_ = samplesBeforeHold;
    changed_.notify_all();
}

void SampleSink::ReleaseHold() { HoldAfter(SIZE_MAX); }

bool SampleSink::WaitFor(const std::function<bool(const SampleSink&)>& done, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // `done` runs with the mutex held, so it may read the public fields directly; returns false if
    // the time-out passes with `done` still false.
    return changed_.wait_for(lock, timeout, [&] { return done(*this); });
}

std::vector<ReceivedSample> SampleSink::Samples() const
{
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, which later samples do not change.
    return samples;
}

bool SampleSink::AtEndOfStream() const
{
    std::lock_guard lock(mutex_);
    return endOfStream;
}

int SampleSink::Flushes() const
{
    std::lock_guard lock(mutex_);
    return flushes;
}
