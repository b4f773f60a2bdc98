// The splitter's runs: Pause from Stopped starts the demux thread and one delivery thread per
// connected pin, Stop ends them, and a seek (or a run that starts elsewhere than where the
// demuxer is) restarts them at the new position. The caller never reads: the demux thread seeks
// before it reads on, and a read stuck in the source is aborted when the run stops.
#include "filters/splitter/SplitterFilter.h"

#include "filters/splitter/LocalSource.h"

#include <algorithm>

namespace {

constexpr std::chrono::milliseconds kReadGrace{100};

// Media time read ahead per stream: enough for decoding to never wait on a local disk.
constexpr REFERENCE_TIME kLocalReadAhead = 2 * kUnitsPerSecond;
constexpr REFERENCE_TIME kNetworkReadAhead = 20 * kUnitsPerSecond;

constexpr uint32_t kSeekingCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                          AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetDuration |
                                          AM_SEEKING_CanGetCurrentPos;

}  // namespace

// ---- state ----

HRESULT SplitterFilter::Stop()
{
    std::lock_guard control(controlLock_);
    StopStreaming();
    // The graph starts the next run at the segment start, stream time 0 (a seek moves it there).
    const REFERENCE_TIME start = segment_.Get().start;
    segment_.Set({start, start});
    pausedStreamTime_ = 0;
    return TBCBaseFilter::Stop();
}

HRESULT SplitterFilter::Pause()
{
    std::lock_guard control(controlLock_);
    const bool wasStopped = IsStopped();
    REFERENCE_TIME streamTime = 0;
    if (State() == State_Running && SUCCEEDED(StreamTime(&streamTime)))
        pausedStreamTime_ = std::max(pausedStreamTime_, streamTime);
    const HRESULT hr = TBCBaseFilter::Pause();
    if (SUCCEEDED(hr) && wasStopped) StartStreaming();
    return hr;
}

HRESULT SplitterFilter::Run(REFERENCE_TIME streamStart)
{
    std::lock_guard control(controlLock_);
    if (IsStopped()) {
        const HRESULT hr = Pause();
        if (FAILED(hr)) return hr;
    }
    return TBCBaseFilter::Run(streamStart);
}

// ---- streaming ----

void SplitterFilter::StartStreaming()
{
    std::vector<SplitterOutputPin*> active;
    for (const auto& pin : pins_)
        if (pin->IsConnected()) active.push_back(pin.get());
    if (!demuxer_ || active.empty()) return;

    std::vector<int> queueOfStream(streams_.size(), -1);
    for (int i = 0; i < demuxer_->StreamCount(); ++i) demuxer_->SetStreamEnabled(i, false);
    for (SplitterOutputPin* pin : active) {
        queueOfStream[size_t(pin->Stream())] = int(pin->Queue());
        demuxer_->SetStreamEnabled(pin->Stream(), true);
    }
    std::optional<DemuxThread::StartSeek> seek;
    if (needSeek_) seek = DemuxThread::StartSeek{segment_.Get().resumeAt, SeekReferenceStream(), seekToKeyFrame_};
    needSeek_ = true;  // from now on the demuxer moves on

    queues_->SetMemoryLimit(QueueMemoryBytes());
    // A network stream reads further ahead to ride out the network's stalls.
    queues_->SetReadAhead(IsLocalFile(url_) ? kLocalReadAhead : kNetworkReadAhead);
    queues_->Restart();
    for (SplitterOutputPin* pin : active) pin->StartDelivery(segment_, StopPosition(), rate_);
    demuxThread_.Start(*demuxer_, *queues_, std::move(queueOfStream), seek, segment_);
    streaming_ = true;
}

void SplitterFilter::StopStreaming()
{
    if (!streaming_) return;
    // The queues stop first, so that an aborted read is not taken for the end of the medium.
    queues_->Stop();
    for (const auto& pin : pins_)
        if (pin->Delivering()) pin->InterruptDelivery();
    // A read cut short can leave a demuxer mid-packet: only a read that does not return is aborted.
    if (!demuxThread_.WaitFinished(kReadGrace)) {
        demuxer_->Interrupt().Abort();
        demuxThread_.Join();
        demuxer_->RecoverFromAbort();
    }
    demuxThread_.Join();
    for (const auto& pin : pins_)
        if (pin->Delivering()) pin->FinishDelivery();
    streaming_ = false;
}

int SplitterFilter::SeekReferenceStream() const
{
    for (AVMediaType kind : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
        if (const SplitterOutputPin* pin = PinOfKind(kind); pin && pin->IsConnected()) return pin->Stream();
    return -1;
}

REFERENCE_TIME SplitterFilter::StopPosition() const
{
    if (stopPosition_ != kMaxTime) return stopPosition_;
    const REFERENCE_TIME duration = demuxer_ ? demuxer_->Duration() : 0;
    return duration > 0 ? duration : kMaxTime;
}

size_t SplitterFilter::QueueMemoryBytes() const
{
    return size_t(std::max<uint32_t>(settings_.maxQueueMegabytes, 1)) << 20;
}

// ---- seeking ----

HRESULT SplitterFilter::GetCapabilities(uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    std::lock_guard control(controlLock_);
    *capabilities = demuxer_ && demuxer_->CanSeek() ? kSeekingCapabilities : 0;
    return S_OK;
}

HRESULT SplitterFilter::CheckCapabilities(uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    uint32_t have = 0;
    GetCapabilities(&have);
    const uint32_t asked = *capabilities;
    *capabilities &= have;
    if (*capabilities == asked) return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

HRESULT SplitterFilter::IsFormatSupported(const GUID* format)
{
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT SplitterFilter::QueryPreferredFormat(GUID* format) { return GetTimeFormat(format); }

HRESULT SplitterFilter::GetTimeFormat(GUID* format)
{
    if (!format) return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT SplitterFilter::IsUsingTimeFormat(const GUID* format) { return IsFormatSupported(format); }

HRESULT SplitterFilter::SetTimeFormat(const GUID* format)
{
    if (!format) return E_POINTER;
    return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : E_INVALIDARG;
}

HRESULT SplitterFilter::GetDuration(int64_t* duration)
{
    if (!duration) return E_POINTER;
    std::lock_guard control(controlLock_);
    *duration = demuxer_ ? demuxer_->Duration() : 0;
    return S_OK;
}

HRESULT SplitterFilter::GetStopPosition(int64_t* stop)
{
    if (!stop) return E_POINTER;
    std::lock_guard control(controlLock_);
    *stop = StopPosition();
    return S_OK;
}

HRESULT SplitterFilter::GetCurrentPosition(int64_t* current)
{
    if (!current) return E_POINTER;
    std::lock_guard control(controlLock_);
    *current = segment_.Get().start;
    return S_OK;
}

HRESULT SplitterFilter::ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                                          const GUID* sourceFormat)
{
    if (!target) return E_POINTER;
    const auto isMediaTime = [](const GUID* f) { return !f || *f == TIME_FORMAT_MEDIA_TIME; };
    if (!isMediaTime(targetFormat) || !isMediaTime(sourceFormat)) return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT SplitterFilter::SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags)
{
    std::lock_guard control(controlLock_);
    if (!demuxer_) return E_UNEXPECTED;
    const uint32_t currentMode = currentFlags & AM_SEEKING_PositioningBitsMask;
    const uint32_t stopMode = stopFlags & AM_SEEKING_PositioningBitsMask;
    if ((currentMode != AM_SEEKING_NoPositioning && !current) || (stopMode != AM_SEEKING_NoPositioning && !stop))
        return E_POINTER;

    if (stopMode == AM_SEEKING_AbsolutePositioning) stopPosition_ = *stop;
    else if (stopMode == AM_SEEKING_RelativePositioning || stopMode == AM_SEEKING_IncrementalPositioning)
        stopPosition_ = StopPosition() + *stop;

    if (currentMode != AM_SEEKING_NoPositioning) {
        if (!demuxer_->CanSeek()) return E_NOTIMPL;
        REFERENCE_TIME target =
            currentMode == AM_SEEKING_AbsolutePositioning ? *current : segment_.Get().start + *current;
        target = std::clamp<REFERENCE_TIME>(target, 0, demuxer_->Duration());
        const bool restart = streaming_;
        StopStreaming();
        segment_.Set({target, target});
        pausedStreamTime_ = 0;
        seekToKeyFrame_ = currentFlags & AM_SEEKING_SeekToKeyFrame;
        needSeek_ = true;
        if (restart) StartStreaming();
        // Whoever seeks to a key frame asks where that is (the seek-bar preview, on a thread of
        // its own): it waits for the demux thread to land.
        if (restart && seekToKeyFrame_) demuxThread_.WaitSeekDone();
        if (currentFlags & AM_SEEKING_ReturnTime) *current = segment_.Get().start;
    }
    if (stop && (stopFlags & AM_SEEKING_ReturnTime)) *stop = StopPosition();
    return S_OK;
}

HRESULT SplitterFilter::GetPositions(int64_t* current, int64_t* stop)
{
    if (current) GetCurrentPosition(current);
    if (stop) GetStopPosition(stop);
    return S_OK;
}

HRESULT SplitterFilter::GetAvailable(int64_t* earliest, int64_t* latest)
{
    if (earliest) *earliest = 0;
    return latest ? GetDuration(latest) : S_OK;
}

HRESULT SplitterFilter::SetRate(double rate)
{
    if (!IsPlaybackRate(rate)) return E_INVALIDARG;
    std::lock_guard control(controlLock_);
    if (rate == rate_) return S_OK;
    const SplitterOutputPin* timed = TimedPin();
    if (!streaming_ || !timed) {
        rate_ = rate;
        return S_OK;
    }
    // Sample times of a segment count at its rate from its start, so the new rate needs a segment
    // of its own: it starts where playback is, and what comes before travels as preroll.
    const REFERENCE_TIME position = PlayingPosition(*timed);
    StopStreaming();
    rate_ = rate;
    segment_.Set({position, position});
    pausedStreamTime_ = 0;
    seekToKeyFrame_ = false;
    needSeek_ = true;
    StartStreaming();
    return S_OK;
}

HRESULT SplitterFilter::GetRate(double* rate)
{
    if (!rate) return E_POINTER;
    std::lock_guard control(controlLock_);
    *rate = rate_;
    return S_OK;
}

HRESULT SplitterFilter::GetPreroll(int64_t* preroll)
{
    if (!preroll) return E_POINTER;
    *preroll = 0;
    return S_OK;
}
