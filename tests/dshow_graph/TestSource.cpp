/*
 * Test source filter whose output pins each push timed, empty samples from their own thread, with
 * seeking and rate changes that restart those threads. TestSource owns the config, the segment
 * start and the rate, and each pin reads them through Config(), SegmentStart() and Rate() when its
 * thread begins. Active starts a pin's thread and Inactive stops it. SetPositions and SetRate
 * first move segmentStart_ and then call Restart(true) on each connected pin, which flushes
 * downstream, joins the old thread and starts one at the new segment. A pin's halted_ flag,
 * guarded by its mutex and signalled through wake_, is how every stop request reaches the
 * streaming loop. Requested seek positions are recorded for tests to read back through Seeks().
 */
#include "TestSource.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr CLSID CLSID_TestSource = MakeGuid("{6A0C2E51-3B7D-4F0A-9C61-1D2E3F405161}");
// Reported whole by GetCapabilities and used as the mask in CheckCapabilities.
constexpr uint32_t kAllCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                      AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                      AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;
}  // namespace

// The pin takes the stream's id as its name; duration_ is the medium position at which Stream
// stops and sends end of stream.
TestSourcePin::TestSourcePin(TestSource* source, const TestStream& stream)
    : TBCBaseOutputPin(source, stream.id), source_(source), duration_(stream.duration)
{
}

// Joins any running thread, since destroying a joinable std::thread calls std::terminate.
TestSourcePin::~TestSourcePin() { Halt(); }

HRESULT TestSourcePin::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    // Any video major type is accepted; a null type or any other major type gets S_FALSE.
    return type && type->majortype == MEDIATYPE_Video ? S_OK : S_FALSE;
}

HRESULT TestSourcePin::GetMediaType(int position, AM_MEDIA_TYPE* type)
{
    // Exactly one media type is offered, at position 0.
    if (position < 0) return E_INVALIDARG;
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    *type = AM_MEDIA_TYPE{};
    type->majortype = MEDIATYPE_Video;
    type->subtype = MEDIASUBTYPE_RGB32;
    type->formattype = FORMAT_None;
    return S_OK;
}

// The downstream request is ignored: the allocator is asked for config.buffers buffers of 16
// bytes, because Stream never writes sample data, only times. The actual properties are discarded
// and only SetProperties' result is returned.
HRESULT TestSourcePin::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES*)
{
    ALLOCATOR_PROPERTIES request;
    request.cBuffers = source_->Config().buffers;
    request.cbBuffer = 16;
    ALLOCATOR_PROPERTIES actual;
    return allocator->SetProperties(&request, &actual);
}

HRESULT TestSourcePin::Active()
{
    const HRESULT hr = TBCBaseOutputPin::Active();
    // The thread is started only after the base activation succeeded.
    if (SUCCEEDED(hr)) Start();
    return hr;
}

HRESULT TestSourcePin::Inactive()
{
    {
        std::lock_guard lock(mutex_);
        halted_ = true;
    }
    wake_.notify_all();
    // Halt joins only after this call, because a thread blocked waiting for a buffer is released
    // only here; joining first could wait forever.
    const HRESULT hr = TBCBaseOutputPin::Inactive();  // wakes a thread waiting for a buffer
    Halt();
    return hr;
}

// halted_ is set before the flush so the loop exits at its next check. BeginFlush lets a Deliver
// blocked downstream return before the join. Start then reads the segment start, so callers must
// store the new segment start before calling this.
void TestSourcePin::Restart(bool flush)
{
    {
        std::lock_guard lock(mutex_);
        halted_ = true;
    }
    wake_.notify_all();
    if (flush) DeliverBeginFlush();
    Halt();
    if (flush) DeliverEndFlush();
    Start();
}

void TestSourcePin::Start()
{
    {
        std::lock_guard lock(mutex_);
        halted_ = false;
    }
    // thread_ must not be joinable here, since move-assigning over a joinable std::thread calls
    // std::terminate; Restart and Inactive both join first. The segment start is captured once, so
    // a later change takes effect only through another restart.
    thread_ = std::thread(&TestSourcePin::Stream, this, source_->SegmentStart());
}

void TestSourcePin::Halt()
{
    {
        std::lock_guard lock(mutex_);
        halted_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

// Waits up to delay or until halted, and returns true to keep streaming. A zero delay only samples
// the flag.
bool TestSourcePin::WaitUnlessHalted(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, delay, [&] { return halted_; });
    return !halted_;
}

void TestSourcePin::Stream(REFERENCE_TIME segmentStart)
{
    const TestSourceConfig& config = source_->Config();
    // The segment runs from segmentStart to kMaxTime at the source's current rate.
    DeliverNewSegment(segmentStart, kMaxTime, source_->Rate());
    if (!WaitUnlessHalted(config.firstSampleDelay)) return;
    // Example with the defaults and a segment start of 2 s: the first sample has stream time 0 to
    // 40 ms plus timeOffset, and media time 2 s to 2.04 s. The loop ends once position reaches the
    // stream's duration.
    for (REFERENCE_TIME position = segmentStart; position < duration_; position += config.frame) {
        if (!WaitUnlessHalted(std::chrono::milliseconds(0))) return;
        ComPtr<IMediaSample> sample;
        // A failed buffer request, as after Inactive, ends the thread without end of stream.
        if (FAILED(GetDeliveryBuffer(sample.Put(), nullptr, nullptr, 0))) return;
        REFERENCE_TIME start = position - segmentStart + config.timeOffset;
        REFERENCE_TIME stop = start + config.frame;
        sample->SetTime(&start, &stop);
        int64_t mediaStart = position;
        int64_t mediaStop = position + config.frame;
        sample->SetMediaTime(&mediaStart, &mediaStop);
        // Sync points fall where the medium position is a multiple of keyFrameInterval. From 0
        // with the defaults (40 ms frames, 1 s interval) that is every 25th frame. A segment start
        // off that grid, such as 1.02 s, never lands on a multiple and gives no sync points.
        sample->SetSyncPoint(position % config.keyFrameInterval == 0);
        // Counted before delivery, so a sample that downstream rejects is still counted.
        ++delivered_;
        // Any result other than S_OK, S_FALSE included, stops streaming without end of stream.
        if (Deliver(sample.Get()) != S_OK) return;
    }
    DeliverEndOfStream();
}

TestSource::TestSource(TestSourceConfig config, TestJournal* journal)
    : TBCBaseFilter(CLSID_TestSource, "test source"), config_(std::move(config)), journal_(journal)
{
    // One pin per configured stream, in config order; each pin keeps a raw pointer back to this
    // filter.
    for (const TestStream& stream : config_.streams) pins_.push_back(std::make_unique<TestSourcePin>(this, stream));
}

HRESULT TestSource::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    // IMediaSeeking is served by the filter itself, with its own AddRef; every other interface
    // goes to the base.
    if (riid == IMediaSeeking::iid) {
        AddRef();
        *out = static_cast<IMediaSeeking*>(this);
        return S_OK;
    }
    return TBCBaseFilter::QueryInterface(riid, out);
}

void TestSource::Log(const char* what)
{
    if (journal_) journal_->Add(std::string("source:") + what);
}

HRESULT TestSource::Stop()
{
    Log("Stop");
    // Stopping starts the paused stream time over for the next run.
    pausedStreamTime_ = 0;
    return TBCBaseFilter::Stop();
}

HRESULT TestSource::Pause()
{
    Log("Pause");
    REFERENCE_TIME now = 0;
    // Only a pause from Running records progress; max keeps the furthest stream time reached in
    // this segment across repeated pauses. SetRate relies on this value.
    if (State() == State_Running && SUCCEEDED(StreamTime(&now))) pausedStreamTime_ = std::max(pausedStreamTime_, now);
    return TBCBaseFilter::Pause();
}

HRESULT TestSource::Run(REFERENCE_TIME start)
{
    Log("Run");
    return TBCBaseFilter::Run(start);
}

TBCBasePin* TestSource::GetPin(int index)
{
    // An index out of range gives null.
    return index >= 0 && index < int(pins_.size()) ? pins_[index].get() : nullptr;
}

// Stop flags and the stop value are never used.
HRESULT TestSource::SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t)
{
    const uint32_t positioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    // Without current positioning the call is a no-op that only checks that a stop pointer was
    // given.
    if (positioning == AM_SEEKING_NoPositioning) return stop ? S_OK : E_POINTER;
    // Only absolute positioning with a current value is accepted.
    if (positioning != AM_SEEKING_AbsolutePositioning || !current) return E_INVALIDARG;
    {
        std::lock_guard lock(seeksMutex_);
        // The raw requested value is stored before clamping, so Seeks() shows what was asked
        // rather than where the seek landed.
        seeks_.push_back(*current);
    }
    REFERENCE_TIME duration = 0;
    GetDuration(&duration);
    // Example: with a 10 s duration, asking for 12 s lands at 10 s. The restarted loop then never
    // runs and sends only end of stream.
    REFERENCE_TIME target = std::clamp<REFERENCE_TIME>(*current, 0, duration);
    // Rounds down to a key frame: 2.7 s with a 1 s interval becomes 2 s.
    if (currentFlags & AM_SEEKING_SeekToKeyFrame) target -= target % config_.keyFrameInterval;
    segmentStart_ = target;
    // Stream time of the new segment counts from 0 again.
    pausedStreamTime_ = 0;
    // Only an active filter restarts pins; an inactive one picks up segmentStart_ at its next
    // Active.
    if (IsActive())
        for (auto& pin : pins_)
            if (pin->IsConnected()) pin->Restart(true);
    return S_OK;
}

std::vector<int64_t> TestSource::Seeks()
{
    std::lock_guard lock(seeksMutex_);
    // Returns a copy made under the lock, so callers can read it while pins keep streaming.
    return seeks_;
}

HRESULT TestSource::GetCapabilities(uint32_t* capabilities)
{
    *capabilities = kAllCapabilities;
    return S_OK;
}

HRESULT TestSource::CheckCapabilities(uint32_t* capabilities)
{
    // Unsupported bits are cleared in place. S_FALSE means some asked bit was dropped; for
    // example, asking for CanGetDuration plus an unsupported bit leaves only CanGetDuration.
    const uint32_t asked = *capabilities;
    *capabilities &= kAllCapabilities;
    return *capabilities == asked ? S_OK : S_FALSE;
}

// Media time is the only format.
HRESULT TestSource::IsFormatSupported(const GUID* format) { return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE; }

HRESULT TestSource::QueryPreferredFormat(GUID* format)
{
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT TestSource::GetTimeFormat(GUID* format) { return QueryPreferredFormat(format); }

HRESULT TestSource::IsUsingTimeFormat(const GUID* format) { return IsFormatSupported(format); }

HRESULT TestSource::SetTimeFormat(const GUID* format)
{
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT TestSource::GetDuration(int64_t* duration)
{
    *duration = 0;
    // The duration is the longest stream's duration, or 0 with no streams.
    for (const TestStream& stream : config_.streams) *duration = std::max(*duration, stream.duration);
    return S_OK;
}

HRESULT TestSource::GetStopPosition(int64_t* stop) { return GetDuration(stop); }

HRESULT TestSource::GetCurrentPosition(int64_t* current)
{
    *current = segmentStart_;
    return S_OK;
}

HRESULT TestSource::GetPositions(int64_t* current, int64_t* stop)
{
    if (current) *current = segmentStart_;
    return stop ? GetDuration(stop) : S_OK;
}

HRESULT TestSource::GetAvailable(int64_t* earliest, int64_t* latest)
{
    if (earliest) *earliest = 0;
    return latest ? GetDuration(latest) : S_OK;
}

HRESULT TestSource::SetRate(double rate)
{
    // An unchanged rate restarts nothing.
    if (rate == rate_) return S_OK;
    if (IsActive()) {
        REFERENCE_TIME streamTime = pausedStreamTime_, now = 0;
        if (State() == State_Running && SUCCEEDED(StreamTime(&now))) streamTime = std::max(streamTime, now);
        // The new segment begins where playback is, using the old rate, because rate_ still holds
        // it here. Example: segment start 2 s, 3 s of stream time at rate 1, new rate 2 gives a
        // segment start of 5 s.
        segmentStart_ = segmentStart_ + std::llround(double(streamTime) * rate_);
        pausedStreamTime_ = 0;
    }
    rate_ = rate;
    // Pins restart only after rate_ changes, so the new segment's NewSegment carries the new rate.
    if (IsActive())
        for (auto& pin : pins_)
            if (pin->IsConnected()) pin->Restart(true);
    return S_OK;
}

HRESULT TestSource::GetRate(double* rate)
{
    *rate = rate_;
    return S_OK;
}

HRESULT TestSource::GetPreroll(int64_t* preroll)
{
    *preroll = 0;
    return S_OK;
}
