/*
 * Adds frame dropping and IQualProp statistics to the renderer. ShouldDrawSampleNow drops frames
 * that are more than kLateThreshold late. OnRenderStart records each draw's sync offset and the
 * interval since the previous draw, and the getters turn the running sums into means and
 * deviations. The statistics live under statsLock_, which is taken only after any clock or
 * stream-time query. Pause from Stopped resets them, while Run and EndFlush only re-arm the
 * first-frame exemption.
 */
#include "platform/dshow/base/BaseVideoRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {
double Mean(double sum, int64_t count) { return count ? sum / double(count) : 0; }

// This is the population deviation, computed as E[x²] − mean². For intervals of 40 and 42 ms, the
// mean is 41 and 3364/2 − 1681 = 1, giving a deviation of 1 ms. Taking the max with zero absorbs
// rounding that could make the difference slightly negative.
double Deviation(double sum, double squares, int64_t count)
{
    if (count == 0) return 0;
    const double mean = sum / double(count);
    return std::sqrt(std::max(0.0, squares / double(count) - mean * mean));
}

double ToMs(REFERENCE_TIME t) { return double(t) / double(kUnitsPerMillisecond); }
}  // namespace

TBCBaseVideoRenderer::TBCBaseVideoRenderer(const CLSID& clsid, std::string objectName)
    : TBCBaseRenderer(clsid, std::move(objectName))
{
}

HRESULT TBCBaseVideoRenderer::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IQualProp>(this, riid, out)) return S_OK;
    return TBCBaseRenderer::QueryInterface(riid, out);
}

HRESULT TBCBaseVideoRenderer::Pause()
{
    std::lock_guard filterLock(FilterLock());
    // The reset happens under the filter lock, before the base Pause starts streaming.
    if (IsStopped()) ResetStatistics();
    return TBCBaseRenderer::Pause();
}

HRESULT TBCBaseVideoRenderer::Run(REFERENCE_TIME streamStart)
{
    {
        std::lock_guard lock(statsLock_);  // from Stop, Pause has reset the rest already
        nextIsFirst_ = true;
        hasLastDraw_ = false;  // a pause is not an interval between frames
    }
    return TBCBaseRenderer::Run(streamStart);
}

HRESULT TBCBaseVideoRenderer::EndFlush()
{
    {
        std::lock_guard lock(statsLock_);
        nextIsFirst_ = true;
    }
    return TBCBaseRenderer::EndFlush();
}

HRESULT TBCBaseVideoRenderer::ShouldDrawSampleNow(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME)
{
    REFERENCE_TIME now = 0;
    // Without a stream time, the frame is scheduled normally.
    if (FAILED(StreamTime(&now))) return S_FALSE;
    std::lock_guard lock(statsLock_);
    // The exchange clears the first-frame flag even when a discontinuity already exempts the
    // frame. With the 30 ms threshold, a start of 100 ms at a stream time of 135 ms is dropped; at
    // 125 ms it is scheduled and fires at once.
    const bool first = std::exchange(nextIsFirst_, false) || sample->IsDiscontinuity() == S_OK;
    if (!first && now - start > kLateThreshold) {
        ++dropped_;
        // Any failure makes the base renderer drop the frame without drawing it.
        return VFW_E_TIME_ALREADY_PASSED;
    }
    return S_FALSE;
}

void TBCBaseVideoRenderer::OnRenderStart(IMediaSample* sample)
{
    REFERENCE_TIME streamNow = 0, start = 0, stop = 0;
    // The clock and stream time are read before statsLock_ is taken, which keeps that lock
    // innermost.
    const bool hasOffset = SUCCEEDED(StreamTime(&streamNow)) && SUCCEEDED(sample->GetTime(&start, &stop));
    const REFERENCE_TIME now = ReferenceNow();

    std::lock_guard lock(statsLock_);
    ++drawn_;
    if (hasOffset) {
        // A positive offset means the frame was drawn late: drawn at 1002 ms stream time for a
        // start of 1000 ms adds +2 ms.
        const double offset = ToMs(streamNow - StreamTimeOf(start));
        ++offsets_;
        offsetSum_ += offset;
        offsetSquares_ += offset * offset;
    }
    if (hasLastDraw_) {
        const double interval = ToMs(now - lastDraw_);
        ++intervals_;
        intervalSum_ += interval;
        intervalSquares_ += interval * interval;
    }
    hasLastDraw_ = true;
    lastDraw_ = now;
}

REFERENCE_TIME TBCBaseVideoRenderer::ReferenceNow()
{
    REFERENCE_TIME now = 0;
    if (const ComPtr<IReferenceClock> clock = Clock(); clock && SUCCEEDED(clock->GetTime(&now))) return now;
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    // Dividing steady_clock nanoseconds by 100 gives the same 100 ns units.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceBoot).count() / 100;
}

void TBCBaseVideoRenderer::ResetStatistics()
{
    std::lock_guard lock(statsLock_);
    drawn_ = dropped_ = 0;
    hasLastDraw_ = false;
    intervals_ = offsets_ = 0;
    intervalSum_ = intervalSquares_ = offsetSum_ = offsetSquares_ = 0;
}

HRESULT TBCBaseVideoRenderer::get_FramesDroppedInRenderer(int32_t* frames)
{
    if (!frames) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *frames = dropped_;
    return S_OK;
}

HRESULT TBCBaseVideoRenderer::get_FramesDrawn(int32_t* frames)
{
    if (!frames) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *frames = drawn_;
    return S_OK;
}

HRESULT TBCBaseVideoRenderer::get_AvgFrameRate(int32_t* rateTimes100)
{
    if (!rateTimes100) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *rateTimes100 = intervalSum_ > 0 ? int32_t(std::lround(100.0 * 1000.0 * double(intervals_) / intervalSum_)) : 0;
    return S_OK;
}

HRESULT TBCBaseVideoRenderer::get_Jitter(int32_t* jitterMs)
{
    if (!jitterMs) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *jitterMs = int32_t(std::lround(Deviation(intervalSum_, intervalSquares_, intervals_)));
    return S_OK;
}

HRESULT TBCBaseVideoRenderer::get_AvgSyncOffset(int32_t* offsetMs)
{
    if (!offsetMs) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *offsetMs = int32_t(std::lround(Mean(offsetSum_, offsets_)));
    return S_OK;
}

HRESULT TBCBaseVideoRenderer::get_DevSyncOffset(int32_t* deviationMs)
{
    if (!deviationMs) return E_POINTER;
    std::lock_guard lock(statsLock_);
    *deviationMs = int32_t(std::lround(Deviation(offsetSum_, offsetSquares_, offsets_)));
    return S_OK;
}
