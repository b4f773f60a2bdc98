#include "platform/dshow/audio/TAudioRenderer.h"

#include "platform/dshow/audio/AudioRenderer.h"
#include "platform/dshow/audio/BasicAudioGains.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds kEndOfStreamPoll{10};

}  // namespace

TAudioRenderer::TAudioRenderer(std::unique_ptr<PulseOutput> output)
    : TBCBaseRenderer(CLSID_OrbiskAudioRenderer, kAudioRendererName, kAudioRendererPinName),
      output_(std::move(output)),
      clock_(MakeCom<TAudioClock>(static_cast<HeardSoundSource*>(this)))
{
}

TAudioRenderer::~TAudioRenderer() { clock_->Detach(); }

HRESULT TAudioRenderer::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IBasicAudio>(this, riid, out) || AnswerInterface<ISoundWritten>(this, riid, out)) return S_OK;
    // The clock is an object of its own, since the graph may keep it after the filter has gone.
    if (riid == IReferenceClock::iid) return clock_->QueryInterface(riid, out);
    return TBCBaseRenderer::QueryInterface(riid, out);
}

HRESULT TAudioRenderer::put_Volume(int32_t volume)
{
    if (volume < kBasicAudioSilent || volume > kBasicAudioFull) return E_INVALIDARG;
    std::lock_guard lock(gainsLock_);
    volume_ = volume;
    ApplyGains();
    return S_OK;
}

HRESULT TAudioRenderer::get_Volume(int32_t* volume)
{
    if (!volume) return E_POINTER;
    std::lock_guard lock(gainsLock_);
    *volume = volume_;
    return S_OK;
}

HRESULT TAudioRenderer::put_Balance(int32_t balance)
{
    if (balance < kBalanceLeftOnly || balance > kBalanceRightOnly) return E_INVALIDARG;
    std::lock_guard lock(gainsLock_);
    balance_ = balance;
    ApplyGains();
    return S_OK;
}

HRESULT TAudioRenderer::get_Balance(int32_t* balance)
{
    if (!balance) return E_POINTER;
    std::lock_guard lock(gainsLock_);
    *balance = balance_;
    return S_OK;
}

void TAudioRenderer::ApplyGains() { output_->SetGains(GainsFromBasicAudio(volume_, balance_)); }

HRESULT TAudioRenderer::Pause()
{
    std::lock_guard lock(FilterLock());
    const HRESULT hr = TBCBaseRenderer::Pause();
    if (SUCCEEDED(hr)) output_->SetCorked(true);
    return hr;
}

HRESULT TAudioRenderer::Run(REFERENCE_TIME streamStart)
{
    std::lock_guard lock(FilterLock());
    const HRESULT hr = TBCBaseRenderer::Run(streamStart);
    if (SUCCEEDED(hr)) output_->SetCorked(false);
    return hr;
}

HRESULT TAudioRenderer::GetState(uint32_t timeoutMs, FILTER_STATE* state)
{
    if (!state) return E_POINTER;
    // The base wakes only for samples; an end of stream waiting for its sound is looked for between.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (State() == State_Paused && endPending_) {
            *state = State_Paused;
            return S_OK;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const auto slice = std::clamp(left, std::chrono::milliseconds(0), kEndOfStreamPoll);
        const HRESULT hr = TBCBaseRenderer::GetState(uint32_t(slice.count()), state);
        if (hr != VFW_S_STATE_INTERMEDIATE || left <= slice) return hr;
    }
}

HRESULT TAudioRenderer::CheckMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type) return E_POINTER;
    if (type->majortype != MEDIATYPE_Audio || type->formattype != FORMAT_WaveFormatEx ||
        (type->subtype != MEDIASUBTYPE_PCM && type->subtype != MEDIASUBTYPE_IEEE_FLOAT))
        return VFW_E_TYPE_NOT_ACCEPTED;
    return PulseFormatFromWave(type->pbFormat(), type->cbFormat()) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TAudioRenderer::SetMediaType(const AM_MEDIA_TYPE* type)
{
    const auto format = PulseFormatFromWave(type->pbFormat(), type->cbFormat());
    if (!format) return VFW_E_TYPE_NOT_ACCEPTED;
    format_ = *format;
    return S_OK;
}

HRESULT TAudioRenderer::OnStartStreaming()
{
    output_->AllowWaits();
    // Without a stream the renderer carries on silently, rendering samples at their times.
    output_->Open(format_);
    RestartTimeline();
    stretch_.Reset();
    soundWritten_ = 0;
    return S_OK;
}

HRESULT TAudioRenderer::OnStopStreaming()
{
    output_->CancelWaits();
    output_->Close();
    RestartTimeline();
    return S_OK;
}

void TAudioRenderer::RestartTimeline()
{
    std::lock_guard lock(timelineLock_);
    timeline_ = OutputTimeline(format_.sampleSpec.rate);
}

HRESULT TAudioRenderer::ShouldDrawSampleNow(IMediaSample*, REFERENCE_TIME, REFERENCE_TIME)
{
    // Without a stream (none opened, or lost with its server) samples go at their times, paced by
    // the clock, which then runs with the system's.
    return output_->IsOpen() ? S_OK : S_FALSE;
}

std::optional<REFERENCE_TIME> TAudioRenderer::StreamTimeNow() const
{
    REFERENCE_TIME now = 0;
    if (State() != State_Running || StreamTime(&now) != S_OK) return std::nullopt;
    return now;
}

HRESULT TAudioRenderer::DoRenderSample(IMediaSample* sample)
{
    AM_MEDIA_TYPE changed;
    if (sample->GetMediaType(&changed) == S_OK) ChangeFormat(changed);
    // Back on a restarted server, the new stream starts at this sample's time; what fell in the gap
    // was rendered into nothing at its time meanwhile.
    if (output_->Rejoin()) RestartTimeline();
    if (!output_->IsOpen()) return S_OK;

    uint8_t* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data) return E_POINTER;
    const size_t frameBytes = format_.FrameBytes();
    const uint64_t frames = uint64_t(std::max(sample->GetActualDataLength(), 0)) / frameBytes;
    std::span<const uint8_t> sound(data, size_t(frames) * frameBytes);
    REFERENCE_TIME start = 0, stop = 0;
    std::optional<REFERENCE_TIME> due;
    if (SUCCEEDED(sample->GetTime(&start, &stop))) due = start;

    if (const double rate = InputPin()->SegmentRate(); rate != 1.0) {
        stretched_.clear();
        stretch_.Configure(format_, rate);
        due = stretch_.Process(sound, due, stretched_);
        if (stretched_.empty()) return S_OK;  // held back for now
        sound = stretched_;
    }
    return Write(sound, due);
}

HRESULT TAudioRenderer::Write(std::span<const uint8_t> sound, std::optional<REFERENCE_TIME> start)
{
    const size_t frameBytes = format_.FrameBytes();
    const uint64_t frames = sound.size() / frameBytes;
    const auto now = StreamTimeNow();  // before the timeline lock: the clock may be ours and take it

    OutputTimeline::Placement placement;
    {
        std::lock_guard lock(timelineLock_);
        placement = timeline_.Place(start, frames, now);
    }
    if (placement.drop) return S_OK;
    if (placement.silenceFrames > 0 &&
        output_->WriteSilence(placement.silenceFrames * frameBytes) != PulseOutput::WaitResult::Done)
        return S_FALSE;
    const auto written = output_->Write(sound.subspan(size_t(placement.skipFrames) * frameBytes));
    if (written == PulseOutput::WaitResult::Done)
        soundWritten_ += REFERENCE_TIME((placement.silenceFrames + frames - placement.skipFrames) *
                                        uint64_t(kUnitsPerSecond) / format_.sampleSpec.rate);
    return written == PulseOutput::WaitResult::Failed ? E_FAIL : S_OK;
}

void TAudioRenderer::ChangeFormat(const AM_MEDIA_TYPE& type)
{
    const auto format = PulseFormatFromWave(type.pbFormat(), type.cbFormat());
    if (!format) return;
    // The sound of the old format plays out first; the timeline continues where it ends.
    if (output_->Drain() == PulseOutput::WaitResult::Cancelled) return;
    output_->Open(*format);
    output_->SetCorked(State() != State_Running);
    std::lock_guard lock(timelineLock_);
    timeline_.ChangeRate(format->sampleSpec.rate);
    format_ = *format;
}

HRESULT TAudioRenderer::EndOfStream()
{
    if (!IsStopped() && output_->IsOpen()) {
        if (InputPin()->SegmentRate() != 1.0 && !InputPin()->IsFlushing()) {
            // What the stretch holds back is the end of the sound.
            stretched_.clear();
            stretch_.Drain(stretched_);
            if (!stretched_.empty()) Write(stretched_, std::nullopt);
        }
        endPending_ = true;
        const auto drained = output_->Drain();
        endPending_ = false;
        if (drained == PulseOutput::WaitResult::Cancelled) return S_FALSE;  // flushed or stopped meanwhile
    }
    return TBCBaseRenderer::EndOfStream();
}

HRESULT TAudioRenderer::BeginFlush()
{
    output_->CancelWaits();  // the base waits for the streaming thread, which may be in a write
    TBCBaseRenderer::BeginFlush();
    output_->Flush();
    RestartTimeline();
    stretch_.Reset();
    return S_OK;
}

HRESULT TAudioRenderer::EndFlush()
{
    output_->AllowWaits();
    return TBCBaseRenderer::EndFlush();
}

std::optional<REFERENCE_TIME> TAudioRenderer::HeardReferenceTime()
{
    if (State() != State_Running || !output_->IsPlaying()) return std::nullopt;
    std::optional<REFERENCE_TIME> origin;
    {
        std::lock_guard lock(timelineLock_);
        origin = timeline_.Origin();
    }
    if (!origin) return std::nullopt;
    return StartTime() + *origin + output_->PlayedTime().count() * 10;
}
