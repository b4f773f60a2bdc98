#pragma once
// The sound renderer filter on a PulseAudio stream.
//
// Samples are written to the server as they arrive and the server's buffer paces the upstream
// thread; the clock is not waited on (except without a sound stream, when samples are rendered
// at their times). In a segment of a rate other than 1 they go through the time stretch
// (StretchedOutput), which keeps their pitch, and are placed at their stream time (sample time /
// rate); at rate 1 they are written untouched. Paused from stopped, the first sample is held until Run (the renderer base's
// preroll). Run uncorks the stream, Pause corks it, a flush or Stop drops what is queued and
// restarts the timeline. End of stream is passed to the renderer base, which reports EC_COMPLETE,
// only once everything written has been heard. When the sound server goes away the output rejoins it
// when it comes back, and the next sample due recreates the stream and restarts the timeline.
//
// Threads: the blocking calls into the output (writes, the drain) are cancelled by Stop and
// BeginFlush before the base waits for the streaming thread. The timeline lock guards the
// placement of sound and is never held while calling the output's blocking calls or the clock.
// SoundWritten may be read from any thread.
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/audio/AudioClock.h"
#include "platform/dshow/audio/OutputTimeline.h"
#include "platform/dshow/audio/PulseOutput.h"
#include "platform/dshow/audio/StretchedOutput.h"
#include "platform/dshow/base/BaseRenderer.h"

#include <atomic>
#include <memory>
#include <mutex>

class TAudioRenderer final : public TBCBaseRenderer,
                             public IBasicAudio,
                             public ISoundWritten,
                             private HeardSoundSource {
public:
    explicit TAudioRenderer(std::unique_ptr<PulseOutput> output);

    // IUnknown: IBasicAudio, ISoundWritten, IReferenceClock (the filter's clock object) and the
    // base's.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCBaseRenderer)

    // IBasicAudio: hundredths of a decibel, applied at once; E_INVALIDARG out of range.
    HRESULT put_Volume(int32_t volume) override;
    HRESULT get_Volume(int32_t* volume) override;
    HRESULT put_Balance(int32_t balance) override;
    HRESULT get_Balance(int32_t* balance) override;

    // ISoundWritten.
    REFERENCE_TIME SoundWritten() override { return soundWritten_; }

    // IBaseFilter.
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    // A renderer waiting for its queued sound to finish playing is ready too.
    HRESULT GetState(uint32_t timeoutMs, FILTER_STATE* state) override;

    // TBCBaseRenderer.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    HRESULT ShouldDrawSampleNow(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT OnStartStreaming() override;
    HRESULT OnStopStreaming() override;

private:
    ~TAudioRenderer() override;

    std::optional<REFERENCE_TIME> HeardReferenceTime() override;
    void ApplyGains();
    void ChangeFormat(const AM_MEDIA_TYPE& type);
    void RestartTimeline();
    // Places `sound` (whole frames of the stream's format, the first due at stream time `start`)
    // on the timeline and writes it.
    HRESULT Write(std::span<const uint8_t> sound, std::optional<REFERENCE_TIME> start);
    std::optional<REFERENCE_TIME> StreamTimeNow() const;

    const std::unique_ptr<PulseOutput> output_;
    ComPtr<TAudioClock> clock_;

    std::mutex timelineLock_;
    OutputTimeline timeline_;

    StretchedOutput stretch_;
    std::vector<uint8_t> stretched_;  // streaming thread

    PulseFormat format_{};  // of the connection; set while stopped
    std::atomic<bool> endPending_{false};
    std::atomic<REFERENCE_TIME> soundWritten_{0};
    std::mutex gainsLock_;
    int32_t volume_ = 0;
    int32_t balance_ = 0;
};
