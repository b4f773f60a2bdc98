#pragma once
// A renderer that shows nothing: it accepts one major type (with a list of subtypes), keeps the
// renderer model's timing and end of stream, and lets an observer see each sample. It stands in
// for the video window where there is none (headless playback, benchmarks, tests).
#include "platform/dshow/base/BaseVideoRenderer.h"

#include <functional>
#include <vector>

inline constexpr CLSID CLSID_NullRenderer = MakeGuid("{4E0B4C2A-8D61-4F3B-A1E7-0B5E2C9D7A31}");

class TNullRenderer final : public TBCBaseVideoRenderer {
public:
    // Streaming thread; `prerolled` is true for a sample that arrived while paused.
    using Observer = std::function<void(IMediaSample* sample, bool prerolled)>;

    TNullRenderer(const GUID& majortype, std::vector<GUID> subtypes, Observer observer = {});

    // Video in the three formats a video decoder may give, audio as PCM or float.
    static ComPtr<TNullRenderer> ForVideo(Observer observer = {});
    static ComPtr<TNullRenderer> ForAudio(Observer observer = {});

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;

private:
    ~TNullRenderer() override = default;

    const GUID majortype_;
    const std::vector<GUID> subtypes_;
    const Observer observer_;
};
