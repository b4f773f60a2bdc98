#pragma once
// A renderer that records the media times of the samples it renders and of the first sample it
// receives while paused. Optionally it offers a clock (as the sound renderer does) and keeps every
// rendered sample until it stops (a sink that never gives buffers back).
#include "TestJournal.h"

#include "platform/dshow/base/BaseRenderer.h"

#include <chrono>
#include <condition_variable>
#include <vector>

struct TestRendererOptions {
    ComPtr<IReferenceClock> clock;  // offered through QueryInterface when set
    bool keepSamples = false;
};

class TestRenderer final : public TBCBaseRenderer {
public:
    TestRenderer(std::string name, TestJournal* journal = nullptr, TestRendererOptions options = {});

    HRESULT QueryInterface(const IID& riid, void** out) override;
    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;
    HRESULT OnStopStreaming() override;

    // Media start times, in arrival order.
    std::vector<int64_t> Rendered();
    std::vector<int64_t> FirstSamples();
    // True once `count` samples in all were rendered (or received first while paused).
    bool WaitForRendered(size_t count, std::chrono::milliseconds timeout);
    bool WaitForFirstSamples(size_t count, std::chrono::milliseconds timeout);

private:
    ~TestRenderer() override = default;
    void Log(const char* what);
    static int64_t MediaStart(IMediaSample* sample);

    const std::string name_;
    TestJournal* const journal_;
    const TestRendererOptions options_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<int64_t> rendered_;
    std::vector<int64_t> firstSamples_;
    std::vector<ComPtr<IMediaSample>> kept_;
};
