/*
 * Implements the renderer's state machine around one held sample. Receive holds a sample,
 * completes the preroll, then blocks in WaitForRenderTime until either the clock advise fires or a
 * state change bumps generation_ and sets wake_. Stop, Pause, Run, BeginFlush and the destructor
 * change the schedule only under lock_: they cancel the advise and wake the streaming thread,
 * which rechecks held_, flushing_ and the state before each step. EC_COMPLETE is decided under
 * lock_ by TakeCompleteLocked and sent after the lock is dropped. Stop and BeginFlush end by
 * taking renderLock_, so a draw already in progress finishes before they return.
 */
#include "platform/dshow/base/BaseRenderer.h"

#include <chrono>
#include <cmath>

TBCBaseRenderer::TBCBaseRenderer(const CLSID& clsid, std::string objectName, std::string pinName)
    : TBCBaseFilter(clsid, std::move(objectName)),
      inputPin_(std::make_unique<TBCRendererInputPin>(this, std::move(pinName)))
{
}

TBCBaseRenderer::~TBCBaseRenderer()
{
    std::lock_guard lock(lock_);
    UnadviseLocked();  // the clock may outlive us; it must not set our event afterwards
}

TBCBasePin* TBCBaseRenderer::GetPin(int index) { return index == 0 ? inputPin_.get() : nullptr; }

HRESULT TBCBaseRenderer::Stop()
{
    {
        std::lock_guard filterLock(FilterLock());
        // A second Stop returns here without waiting for the render lock.
        if (IsStopped()) return S_OK;
        TBCBaseFilter::Stop();
        {
            std::lock_guard lock(lock_);
            endOfStream_ = false;
            completeSent_ = false;
            // Clearing held_ makes IsStillCurrent fail for the streaming thread, and the wake
            // releases it from WaitForRenderTime with Abort.
            ReleaseStreamingLocked();
        }
        prerolled_.notify_all();
        OnStopStreaming();
    }
    // This is taken after the filter lock is released, so a Receive that is drawing now finishes
    // first and no frame is drawn after Stop returns.
    WaitForRenderToLeave();
    return S_OK;
}

HRESULT TBCBaseRenderer::Pause()
{
    std::lock_guard filterLock(FilterLock());
    const bool wasStopped = IsStopped();
    if (const HRESULT hr = TBCBaseFilter::Pause(); FAILED(hr)) return hr;
    // From Stopped there is no sample or advise to cancel; only the streaming hook runs.
    if (wasStopped) return OnStartStreaming();
    {
        // From Run: the held sample stays, but its schedule ends until the next Run.
        std::lock_guard lock(lock_);
        UnadviseLocked();
        // With the advise gone and the state no longer Running, the woken thread skips scheduling
        // and waits on wake_ again until Run.
        WakeStreamingLocked();
    }
    prerolled_.notify_all();
    return S_OK;
}

HRESULT TBCBaseRenderer::Run(REFERENCE_TIME streamStart)
{
    bool notify = false;
    {
        std::lock_guard filterLock(FilterLock());
        if (const HRESULT hr = TBCBaseFilter::Run(streamStart); FAILED(hr)) return hr;
        std::lock_guard lock(lock_);
        completeSent_ = false;
        UnadviseLocked();
        WakeStreamingLocked();  // a held sample is scheduled against the new start time
        // End of stream that arrived while paused with nothing held completes here, once per run,
        // since completeSent_ was just reset.
        notify = TakeCompleteLocked();
    }
    if (notify) NotifyEvent(EC_COMPLETE, S_OK, CompletionSender());
    return S_OK;
}

HRESULT TBCBaseRenderer::GetState(uint32_t timeoutMs, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    std::unique_lock lock(lock_);
    // The predicate is true at once when the state is not Paused, so only a pause waits; a timeout
    // still reports the current state, with VFW_S_STATE_INTERMEDIATE.
    const bool ready = prerolled_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                           [&] { return State() != State_Paused || PrerolledLocked(); });
    *state = State();
    return ready ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

HRESULT TBCBaseRenderer::SetMediaType(const AM_MEDIA_TYPE*) { return S_OK; }
HRESULT TBCBaseRenderer::CompleteConnect(IPin*) { return S_OK; }
HRESULT TBCBaseRenderer::BreakConnect() { return S_OK; }
void TBCBaseRenderer::OnReceiveFirstSample(IMediaSample*) {}
void TBCBaseRenderer::PrepareRender() {}
void TBCBaseRenderer::OnRenderStart(IMediaSample*) {}
void TBCBaseRenderer::OnRenderEnd(IMediaSample*) {}
HRESULT TBCBaseRenderer::OnStartStreaming() { return S_OK; }
HRESULT TBCBaseRenderer::OnStopStreaming() { return S_OK; }

HRESULT TBCBaseRenderer::ShouldDrawSampleNow(IMediaSample*, REFERENCE_TIME, REFERENCE_TIME) { return S_FALSE; }

HRESULT TBCBaseRenderer::Receive(IMediaSample* sample)
{
    if (sample->IsPreroll() == S_OK) return S_OK;  // before the segment start: never shown
    if (const HRESULT hr = PrepareReceive(sample); hr != S_OK) return hr;
    if (State() == State_Paused) {
        std::lock_guard render(renderLock_);
        // This is rechecked under the render lock, so a Stop, flush or Run since PrepareReceive
        // skips the hook.
        if (IsStillCurrent(sample, State_Paused)) OnReceiveFirstSample(sample);
    }
    {
        // Only now is the preroll done: a cue (pause, wait, stop) sees the hook's work.
        std::lock_guard lock(lock_);
        heldReady_ = held_.Get() == sample;
    }
    prerolled_.notify_all();

    const Outcome outcome = WaitForRenderTime(sample);
    if (outcome == Outcome::Render) {
        std::lock_guard render(renderLock_);
        // A flush or stop during the wait clears held_, so nothing is drawn after those calls have
        // passed the render lock.
        if (IsStillCurrent(sample, State_Running)) {
            PrepareRender();
            OnRenderStart(sample);
            DoRenderSample(sample);
            OnRenderEnd(sample);
        }
    }

    bool notify = false;
    HRESULT result = S_OK;
    {
        std::lock_guard lock(lock_);
        if (held_.Get() == sample) ClearHeldLocked();
        // Render and Drop both end with S_OK; only Abort reports an error, S_FALSE when a flush
        // caused it.
        if (outcome == Outcome::Abort) result = flushing_ ? S_FALSE : VFW_E_WRONG_STATE;
        // When end of stream came while this sample was held, EC_COMPLETE is sent from here after
        // it is done.
        notify = TakeCompleteLocked();
    }
    if (notify) NotifyEvent(EC_COMPLETE, S_OK, CompletionSender());
    return result;
}

HRESULT TBCBaseRenderer::PrepareReceive(IMediaSample* sample)
{
    std::lock_guard lock(lock_);
    if (flushing_) return S_FALSE;
    if (IsStopped()) return VFW_E_WRONG_STATE;
    if (held_ || endOfStream_) return E_UNEXPECTED;  // one sample at a time, none after the end
    held_ = sample;
    heldReady_ = false;
    return S_OK;
}

TBCBaseRenderer::Outcome TBCBaseRenderer::WaitForRenderTime(IMediaSample* sample)
{
    std::unique_lock lock(lock_);
    for (;;) {
        if (held_.Get() != sample || flushing_ || IsStopped()) return Outcome::Abort;
        // Every waking change bumps the generation and sets the event under this lock, so an
        // unchanged generation after the wait means the clock fired.
        wake_.Reset();
        const uint64_t seen = generation_;
        if (State() == State_Running && !adviseClock_) {
            // A sample is scheduled only while running and not already advised; while paused, the
            // thread just waits for the next wake.
            if (const auto now = ScheduleLocked(sample)) return *now;
        }
        lock.unlock();
        wake_.Wait();
        lock.lock();
        if (generation_ == seen && adviseClock_) {
            // The advise is one-shot, so dropping it here keeps adviseClock_ from looking like a
            // pending schedule on the next Receive.
            UnadviseLocked();
            return Outcome::Render;
        }
    }
}

std::optional<TBCBaseRenderer::Outcome> TBCBaseRenderer::ScheduleLocked(IMediaSample* sample)
{
    REFERENCE_TIME start = 0, stop = 0;
    const ComPtr<IReferenceClock> clock = Clock();
    // With no clock or no time stamp, the sample is rendered at once.
    if (!clock || FAILED(sample->GetTime(&start, &stop))) return Outcome::Render;
    start = StreamTimeOf(start);
    stop = StreamTimeOf(stop);
    const HRESULT decision = ShouldDrawSampleNow(sample, start, stop);
    if (FAILED(decision)) return Outcome::Drop;
    if (decision == S_OK) return Outcome::Render;
    // If the advise cannot be set, the sample is drawn now instead of being held; a start that has
    // already passed makes the clock fire at once.
    if (FAILED(clock->AdviseTime(StartTime(), start, &wake_, &adviseCookie_))) return Outcome::Render;
    adviseClock_ = clock;
    return std::nullopt;
}

REFERENCE_TIME TBCBaseRenderer::StreamTimeOf(REFERENCE_TIME sampleTime) const
{
    const double rate = inputPin_->SegmentRate();
    // Rate 1 and any non-positive or NaN rate leave the time as it is. At rate 2.0, a sample start
    // of 10,000,000 becomes 5,000,000.
    if (rate == 1.0 || !(rate > 0)) return sampleTime;
    return REFERENCE_TIME(std::llround(double(sampleTime) / rate));
}

bool TBCBaseRenderer::IsStillCurrent(IMediaSample* sample, FILTER_STATE state)
{
    std::lock_guard lock(lock_);
    return held_.Get() == sample && !flushing_ && State() == state;
}

HRESULT TBCBaseRenderer::EndOfStream()
{
    bool notify = false;
    {
        std::lock_guard lock(lock_);
        if (flushing_) return S_FALSE;
        if (IsStopped()) return VFW_E_WRONG_STATE;
        endOfStream_ = true;
        // While a sample is held, EC_COMPLETE is deferred to the end of its Receive.
        notify = TakeCompleteLocked();
    }
    // End of stream also completes a pending preroll, so GetState waiters are woken.
    prerolled_.notify_all();
    if (notify) NotifyEvent(EC_COMPLETE, S_OK, CompletionSender());
    return S_OK;
}

HRESULT TBCBaseRenderer::BeginFlush()
{
    {
        std::lock_guard lock(lock_);
        // This is set before the wake, so the released Receive returns S_FALSE rather than
        // VFW_E_WRONG_STATE.
        flushing_ = true;
        endOfStream_ = false;
        completeSent_ = false;
        ReleaseStreamingLocked();
    }
    prerolled_.notify_all();
    WaitForRenderToLeave();
    return S_OK;
}

HRESULT TBCBaseRenderer::EndFlush()
{
    std::lock_guard lock(lock_);
    // Nothing else is rearmed here; the next preroll or schedule starts with a new Receive.
    flushing_ = false;
    return S_OK;
}

ComPtr<IMediaSample> TBCBaseRenderer::GetCurrentSample()
{
    std::lock_guard lock(lock_);
    return held_;
}

bool TBCBaseRenderer::IsEndOfStream()
{
    std::lock_guard lock(lock_);
    return endOfStream_;
}

void TBCBaseRenderer::ClearHeldLocked()
{
    held_ = nullptr;
    heldReady_ = false;
}

void TBCBaseRenderer::ReleaseStreamingLocked()
{
    ClearHeldLocked();
    UnadviseLocked();
    // The wake comes after held_ is cleared, so the woken thread sees the change and aborts.
    WakeStreamingLocked();
}

void TBCBaseRenderer::UnadviseLocked()
{
    if (!adviseClock_) return;
    // Once Unadvise returns, the clock no longer sets wake_ for this cookie.
    adviseClock_->Unadvise(adviseCookie_);
    adviseClock_ = nullptr;
}

void TBCBaseRenderer::WakeStreamingLocked()
{
    ++generation_;
    wake_.Set();
}

// An unconnected pin never delivers, so without this case GetState would wait out its whole
// timeout.
bool TBCBaseRenderer::PrerolledLocked() const { return heldReady_ || endOfStream_ || !inputPin_->IsConnected(); }

bool TBCBaseRenderer::TakeCompleteLocked()
{
    // Example: end of stream while paused returns false here; the following Run returns true, and
    // later calls return false until a Run, Stop or flush resets completeSent_.
    if (!endOfStream_ || held_ || completeSent_ || State() != State_Running) return false;
    completeSent_ = true;
    return true;
}

// Acquiring and releasing renderLock_ just waits for any draw or hook that is in progress.
void TBCBaseRenderer::WaitForRenderToLeave() { std::lock_guard render(renderLock_); }
