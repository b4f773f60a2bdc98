// IMediaSeeking of the graph manager: forwards to the sources, keeps the position itself.
#include "platform/dshow/graph/FilterGraph.h"

#include <algorithm>

namespace {

// Only media time, in 100-nanosecond units, is supported, so every format check comes down to this
// comparison; callers test the pointer for null first.
bool IsMediaTime(const GUID* format) { return *format == TIME_FORMAT_MEDIA_TIME; }

}  // namespace

// A filter counts as a source when none of its input pins is connected, which includes a filter
// with no input pins at all.
std::vector<ComPtr<IMediaSeeking>> FilterGraph::SeekableSources() const
{
    // Only filters that nothing feeds: a seek asked of a downstream filter would travel up to the
    // source a second time.
    std::vector<ComPtr<IMediaSeeking>> sources;
    for (const auto& member : members_) {
        if (HasConnectedPin(member.filter.Get(), PINDIR_INPUT)) continue;
        // A source that does not expose IMediaSeeking is skipped, so the result may be empty even
        // when the graph holds filters.
        if (auto seeking = member.filter.As<IMediaSeeking>()) sources.push_back(std::move(seeking));
    }
    return sources;
}

REFERENCE_TIME FilterGraph::Duration() const
{
    // The longest source duration wins; with no sources, or when every GetDuration fails, the
    // result is 0, and Position then does not clamp.
    REFERENCE_TIME longest = 0;
    for (const auto& source : SeekableSources()) {
        REFERENCE_TIME duration = 0;
        if (SUCCEEDED(source->GetDuration(&duration))) longest = std::max(longest, duration);
    }
    return longest;
}

REFERENCE_TIME FilterGraph::Position() const
{
    // The clock is read only while running; when paused or stopped, the timeline ignores `now` and
    // uses the stream time frozen at the pause.
    return timeline_.Position(state_, state_ == State_Running ? ClockNow() : 0, Duration());
}

HRESULT FilterGraph::SeekSources(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags)
{
    const auto sources = SeekableSources();
    // With no seekable source the graph cannot seek at all, and SetPositions and Stop pass this
    // E_NOTIMPL through.
    if (sources.empty()) return E_NOTIMPL;
    HRESULT result = S_OK;
    for (const auto& source : sources) {
        // Each source gets its own copy of the targets, so a value one source writes back cannot
        // change what the next source is asked for.
        int64_t target = current ? *current : 0;
        int64_t end = stop ? *stop : 0;
        // ReturnTime is stripped because the graph reports the landed time itself, from the
        // segment start (see SetPositions).
        const HRESULT hr = source->SetPositions(current ? &target : nullptr, currentFlags & ~AM_SEEKING_ReturnTime,
                                                stop ? &end : nullptr, stopFlags & ~AM_SEEKING_ReturnTime);
        // The first failure is kept, but every source is still asked to seek.
        if (FAILED(hr) && SUCCEEDED(result)) result = hr;
    }
    // Without a current position only the stop changed: the segment and the completion state stay
    // as they are.
    if (FAILED(result) || (currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_NoPositioning) return result;
    REFERENCE_TIME landed = *current;
    // A key-frame seek lands before the target; the source knows where.
    if (currentFlags & AM_SEEKING_SeekToKeyFrame) sources.front()->GetCurrentPosition(&landed);
    // The new segment resets the frozen stream time to 0, so the position reads `landed` until the
    // filters run again.
    timeline_.StartSegment(landed);
    // A stopped graph is armed later, by Pause; a paused or running one must expect a fresh
    // EC_COMPLETE from every renderer after the seek.
    if (state_ != State_Stopped) ArmCompletion();
    return result;
}

HRESULT FilterGraph::SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags)
{
    const uint32_t positioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    // Only absolute positioning is accepted; relative and incremental positioning are rejected
    // before anything is paused.
    if (positioning != AM_SEEKING_NoPositioning && positioning != AM_SEEKING_AbsolutePositioning) return E_INVALIDARG;
    if ((positioning != AM_SEEKING_NoPositioning && !current) || (stopFlags != AM_SEEKING_NoPositioning && !stop))
        return E_POINTER;
    // A change to the stop position alone needs no pause and restart, because stream time is not
    // reset.
    if (positioning == AM_SEEKING_NoPositioning) return SeekSources(nullptr, currentFlags, stop, stopFlags);

    const bool wasRunning = state_ == State_Running;
    // Pausing freezes stream time before the seek; RunFilters then computes a new start, so stream
    // time restarts from 0 at the landed position.
    if (wasRunning) {
        PauseFilters();
        state_ = State_Paused;
    }
    HRESULT hr = SeekSources(current, currentFlags, stop, stopFlags);
    // After a key-frame seek the segment start can be earlier than the requested position, and
    // that earlier value is what the caller receives.
    if (SUCCEEDED(hr) && (currentFlags & AM_SEEKING_ReturnTime)) *current = timeline_.SegmentStart();
    if (wasRunning) {
        const HRESULT run = RunFilters();
        state_ = State_Running;
        // A failed seek takes precedence over the result of restarting the filters.
        if (SUCCEEDED(hr)) hr = run;
    }
    return hr;
}

HRESULT FilterGraph::GetCurrentPosition(int64_t* current)
{
    if (!current) return E_POINTER;
    *current = Position();
    return S_OK;
}

HRESULT FilterGraph::GetPositions(int64_t* current, int64_t* stop)
{
    // A null `current` is allowed here, unlike in GetCurrentPosition; only the stop position is
    // read from a source.
    if (current) *current = Position();
    return stop ? GetStopPosition(stop) : S_OK;
}

HRESULT FilterGraph::GetDuration(int64_t* duration)
{
    if (!duration) return E_POINTER;
    if (SeekableSources().empty()) return E_NOTIMPL;
    *duration = Duration();
    return S_OK;
}

HRESULT FilterGraph::GetStopPosition(int64_t* stop)
{
    if (!stop) return E_POINTER;
    const auto sources = SeekableSources();
    // The stop position is taken from the first source only.
    return sources.empty() ? E_NOTIMPL : sources.front()->GetStopPosition(stop);
}

HRESULT FilterGraph::GetAvailable(int64_t* earliest, int64_t* latest)
{
    const auto sources = SeekableSources();
    return sources.empty() ? E_NOTIMPL : sources.front()->GetAvailable(earliest, latest);
}

HRESULT FilterGraph::GetCapabilities(uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    const auto sources = SeekableSources();
    if (sources.empty()) return E_NOTIMPL;
    // The graph can do only what every source can do. For example, sources reporting 0b1011 and
    // 0b0110 give 0b0010, and a source whose query fails contributes 0 and clears everything.
    uint32_t common = ~0u;
    for (const auto& source : sources) {
        uint32_t own = 0;
        if (FAILED(source->GetCapabilities(&own))) own = 0;
        common &= own;
    }
    *capabilities = common;
    return S_OK;
}

HRESULT FilterGraph::CheckCapabilities(uint32_t* capabilities)
{
    if (!capabilities) return E_POINTER;
    uint32_t available = 0;
    if (FAILED(GetCapabilities(&available))) available = 0;
    const uint32_t asked = *capabilities;
    *capabilities &= available;
    // A request for 0b0110 with 0b0010 available leaves 0b0010 and returns S_FALSE; with nothing
    // in common it returns E_FAIL. Asking for 0 always returns S_OK.
    if (*capabilities == asked) return S_OK;
    return *capabilities ? S_FALSE : E_FAIL;
}

HRESULT FilterGraph::IsFormatSupported(const GUID* format)
{
    if (!format) return E_POINTER;
    return IsMediaTime(format) ? S_OK : S_FALSE;
}

HRESULT FilterGraph::QueryPreferredFormat(GUID* format)
{
    if (!format) return E_POINTER;
    *format = TIME_FORMAT_MEDIA_TIME;
    return S_OK;
}

HRESULT FilterGraph::GetTimeFormat(GUID* format) { return QueryPreferredFormat(format); }

HRESULT FilterGraph::IsUsingTimeFormat(const GUID* format) { return IsFormatSupported(format); }

HRESULT FilterGraph::SetTimeFormat(const GUID* format)
{
    if (!format) return E_POINTER;
    return IsMediaTime(format) ? S_OK : E_INVALIDARG;
}

HRESULT FilterGraph::ConvertTimeFormat(int64_t* target, const GUID* targetFormat, int64_t source,
                                       const GUID* sourceFormat)
{
    if (!target) return E_POINTER;
    // Null means the current format, which is always media time.
    if ((targetFormat && !IsMediaTime(targetFormat)) || (sourceFormat && !IsMediaTime(sourceFormat)))
        return E_INVALIDARG;
    *target = source;
    return S_OK;
}

HRESULT FilterGraph::SetRate(double rate)
{
    if (!IsPlaybackRate(rate)) return E_INVALIDARG;
    const auto sources = SeekableSources();
    if (sources.empty()) return E_NOTIMPL;
    // An unchanged rate returns before any pause, so a running graph is not disturbed.
    if (rate == timeline_.Rate()) return S_OK;

    // As a seek to where playback is: the sources start a new segment there at the new rate, and
    // stream time restarts with it.
    const bool wasRunning = state_ == State_Running;
    if (wasRunning) {
        PauseFilters();
        state_ = State_Paused;
    }
    HRESULT hr = S_OK;
    for (const auto& source : sources)
        if (const HRESULT own = source->SetRate(rate); FAILED(own) && SUCCEEDED(hr)) hr = own;
    // The timeline takes the new rate only if every source accepted it; otherwise the old rate is
    // kept.
    if (SUCCEEDED(hr)) {
        timeline_.SetRate(rate);
        if (state_ != State_Stopped) {
            // The segment start is the value used if the first source's GetCurrentPosition does
            // not write a position.
            REFERENCE_TIME landed = timeline_.SegmentStart();
            sources.front()->GetCurrentPosition(&landed);
            timeline_.StartSegment(landed);
            ArmCompletion();
        }
    }
    if (wasRunning) {
        const HRESULT run = RunFilters();
        state_ = State_Running;
        if (SUCCEEDED(hr)) hr = run;
    }
    return hr;
}

HRESULT FilterGraph::GetRate(double* rate)
{
    if (!rate) return E_POINTER;
    *rate = timeline_.Rate();
    return S_OK;
}

HRESULT FilterGraph::GetPreroll(int64_t* preroll)
{
    if (!preroll) return E_POINTER;
    *preroll = 0;
    return S_OK;
}
