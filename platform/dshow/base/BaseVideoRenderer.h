#pragma once
// The video renderer model: the renderer plus quality management (late frames are dropped) and
// the IQualProp statistics.
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/base/BaseRenderer.h"

#include <mutex>

// A frame whose start is already more than kLateThreshold behind the stream time when it comes to
// be scheduled is dropped, unless it is the first after Run, a flush or a discontinuity.
// Statistics (reset when streaming starts: Pause or Run from Stop): frames drawn and dropped, average frame rate x100
// over the drawn frames, jitter (standard deviation of the intervals between draws, ms), and the
// average sync offset (draw time - frame start, ms) with its standard deviation.
// Threads: the statistics are written on the streaming thread and read on any thread under a
// lock of their own (innermost).
class TBCBaseVideoRenderer : public TBCBaseRenderer, public IQualProp {
public:
    static constexpr REFERENCE_TIME kLateThreshold = 30 * kUnitsPerMillisecond;

    TBCBaseVideoRenderer(const CLSID& clsid, std::string objectName);

    // IUnknown: adds IQualProp.
    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCBaseRenderer)

    // IQualProp.
    HRESULT get_FramesDroppedInRenderer(int32_t* frames) override;
    HRESULT get_FramesDrawn(int32_t* frames) override;
    HRESULT get_AvgFrameRate(int32_t* rateTimes100) override;
    HRESULT get_Jitter(int32_t* jitterMs) override;
    HRESULT get_AvgSyncOffset(int32_t* offsetMs) override;
    HRESULT get_DevSyncOffset(int32_t* deviationMs) override;

    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME streamStart) override;
    HRESULT EndFlush() override;
    HRESULT ShouldDrawSampleNow(IMediaSample* sample, REFERENCE_TIME start, REFERENCE_TIME stop) override;
    void OnRenderStart(IMediaSample* sample) override;

protected:
    ~TBCBaseVideoRenderer() override = default;

private:
    void ResetStatistics();
    REFERENCE_TIME ReferenceNow();  // the clock's time, or the system's without a clock

    std::mutex statsLock_;
    bool nextIsFirst_ = true;  // statsLock_
    int32_t drawn_ = 0;
    int32_t dropped_ = 0;
    bool hasLastDraw_ = false;     // statsLock_
    REFERENCE_TIME lastDraw_ = 0;  // statsLock_
    int64_t intervals_ = 0;
    double intervalSum_ = 0, intervalSquares_ = 0;  // statsLock_; ms
    int64_t offsets_ = 0;
    double offsetSum_ = 0, offsetSquares_ = 0;  // statsLock_; ms
};
