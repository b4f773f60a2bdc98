#pragma once
// The renderer model: one input pin ("In" unless named otherwise); each sample is held and
// rendered at its time on the graph clock by the upstream streaming thread, which blocks in
// Receive meanwhile.
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/RendererInputPin.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

// States:
// - Paused: the first sample that arrives is held and OnReceiveFirstSample is called with it;
//   then the preroll is done (GetState answers S_OK, before that VFW_S_STATE_INTERMEDIATE) and
//   Receive waits for Run. End of stream also completes the preroll. An unconnected renderer is always ready.
// - Running: the held sample is scheduled with IReferenceClock::AdviseTime(start time, sample
//   start / segment rate) and DoRenderSample is called when the clock reaches it; without a clock
//   or a time it is rendered at once. Sample times count media time from the segment start; the
//   rate of the last NewSegment turns them into stream time (StreamTimeOf). ShouldDrawSampleNow may draw at once or drop instead. Pause keeps the held
//   sample; Run resumes with the new start time.
// - Stop and BeginFlush release a blocked Receive at once and drop the held sample; EndFlush
//   rearms. After a flush while paused the renderer waits for a new preroll sample.
// End of stream: EC_COMPLETE (S_OK, 0) once per run, when running and no sample is pending
// (after rendering the last one, or at Run when end of stream came while paused).
//
// Threads and locks: the state methods run on the application thread under the filter lock and
// never wait for the streaming thread while holding it. Receive, EndOfStream and the render hooks
// run on the streaming thread and never take the filter lock. Internally: the render lock is
// held around each DoRenderSample/OnReceiveFirstSample (Stop and BeginFlush wait for it after
// releasing the filter lock, so no frame is drawn after they return), and the renderer lock
// (innermost) guards the held sample, the flags and the schedule.
class TBCBaseRenderer : public TBCBaseFilter {
public:
    TBCBaseRenderer(const CLSID& clsid, std::string objectName, std::string pinName = "In");

    // IBaseFilter.
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    // Waits up to `timeoutMs` for the preroll while paused.
    HRESULT GetState(uint32_t timeoutMs, FILTER_STATE* state) override;
    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override;
    TBCRendererInputPin* InputPin() { return inputPin_.get(); }

    // Negotiation (application thread, filter lock held).
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) = 0;
    // Also called on the streaming thread, before Receive, for a sample carrying a new type.
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* type);
    virtual HRESULT CompleteConnect(IPin* peer);
    virtual HRESULT BreakConnect();

    // Rendering (streaming thread, render lock held, no other lock).
    virtual HRESULT DoRenderSample(IMediaSample* sample) = 0;
    // A sample that arrived while paused, before the renderer waits for Run.
    virtual void OnReceiveFirstSample(IMediaSample* sample);
    // Just before each DoRenderSample.
    virtual void PrepareRender();
    // Quality hooks around each DoRenderSample.
    virtual void OnRenderStart(IMediaSample* sample);
    virtual void OnRenderEnd(IMediaSample* sample);
    // Decides when a sample that has a time is drawn, once running and a clock is set (streaming
    // thread, renderer lock held): S_FALSE schedules it at its start (the default), S_OK draws it
    // at once, an error drops it. `start` and `stop` are stream times (StreamTimeOf).
    virtual HRESULT ShouldDrawSampleNow(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop);
    // A sample time of the current segment as stream time: divided by the segment's rate
    // (streaming thread).
    REFERENCE_TIME StreamTimeOf(REFERENCE_TIME sampleTime) const;

    // Streaming (called by the input pin). Receive = PrepareReceive, wait, render.
    virtual HRESULT Receive(IMediaSample* sample);
    // Checks streaming and holds the sample. S_FALSE while flushing, VFW_E_WRONG_STATE when
    // stopped, E_UNEXPECTED while a sample is held or after end of stream.
    virtual HRESULT PrepareReceive(IMediaSample* sample);
    virtual HRESULT EndOfStream();
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    // Leaving Stopped / entering Stopped (application thread, filter lock held).
    virtual HRESULT OnStartStreaming();
    virtual HRESULT OnStopStreaming();

    // The sample held now (waiting for its time or for Run), for a repaint; null when none.
    ComPtr<IMediaSample> GetCurrentSample();
    bool IsEndOfStream();

protected:
    ~TBCBaseRenderer() override;

private:
    enum class Outcome { Render, Drop, Abort };
    Outcome WaitForRenderTime(IMediaSample* sample);
    // Decides at once (render or drop) or advises the clock and returns nothing.
    std::optional<Outcome> ScheduleLocked(IMediaSample* sample);
    bool IsStillCurrent(IMediaSample* sample, FILTER_STATE state);
    void ClearHeldLocked();
    void ReleaseStreamingLocked();  // drops the held sample and wakes the streaming thread
    void UnadviseLocked();
    void WakeStreamingLocked();
    bool PrerolledLocked() const;
    bool TakeCompleteLocked();  // true when EC_COMPLETE is due now (sent outside the lock)
    void WaitForRenderToLeave();

    std::unique_ptr<TBCRendererInputPin> inputPin_;

    std::mutex renderLock_;
    std::mutex lock_;  // the renderer lock
    std::condition_variable prerolled_;
    WaitableEvent wake_{true};             // advise fired or state changed
    uint64_t generation_ = 0;              // bumped by every change that wakes the streaming thread
    ComPtr<IMediaSample> held_;            // lock_
    bool heldReady_ = false;               // lock_; the held sample has passed OnReceiveFirstSample: preroll done
    ComPtr<IReferenceClock> adviseClock_;  // lock_
    uintptr_t adviseCookie_ = 0;           // lock_
    bool endOfStream_ = false;             // lock_
    bool completeSent_ = false;            // lock_
    bool flushing_ = false;                // lock_
};
