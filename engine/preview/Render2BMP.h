#pragma once
// TRender2BMP ("R2BMP  Renderer"): the sink of the seek-bar preview's private graph
// (PreviewGraph). The graph is only ever cued (paused, then stopped), so the one path used is the
// first sample of each cue, which is handed to the owner's callback with the frame's size, its
// picture aspect (as stored) and how the picture is turned to be seen upright.
#include "platform/dshow/PictureOrientation.h"
#include "platform/dshow/base/BaseRenderer.h"

#include <functional>
#include <mutex>

inline constexpr CLSID CLSID_Render2BMP = MakeGuid("{ED80BE10-6EE9-4D1B-8C59-E0BC94A20456}");

// Streaming thread; the sample is valid only during the call.
using TRenderShowEvent = std::function<void(IMediaSample* sample, int32_t width, double aspect, int32_t height,
                                            PictureOrientation orientation)>;

class TRender2BMP final : public TBCBaseRenderer {
public:
    explicit TRender2BMP(TRenderShowEvent fProc);

    // Only RGB24 video described by a VIDEOINFOHEADER2, the one layout the callback reads.
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE* type) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    HRESULT DoRenderSample(IMediaSample*) override { return S_OK; }  // never run

    HRESULT Pause() override;
    // Any thread: ends the cue that is waiting for a frame now, and every later one, as if the
    // stream had ended, so that a grabber being killed is not held by a slow source.
    void AbortCues();

private:
    ~TRender2BMP() override = default;

    const TRenderShowEvent fProc;
    std::mutex formatLock_;  // dx, dy, ar, orientation_: set on negotiation or a type change, read per sample
    int32_t dx = 0;
    int32_t dy = 0;
    double ar = 0;
    PictureOrientation orientation_;
    std::mutex abortLock_;
    bool aborted_ = false;
};
