#pragma once
// Small filters on the base classes: a source pushing samples on demand and a video renderer
// that records what it draws.
#include "platform/dshow/base/BaseOutputPin.h"
#include "platform/dshow/base/BaseVideoRenderer.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

inline constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;
inline constexpr std::chrono::milliseconds kPatience{5000};  // for what must happen
inline constexpr std::chrono::milliseconds kGrace{50};       // for what must not happen

AM_MEDIA_TYPE VideoType(const GUID& subtype);
inline const CLSID kTestClsid = MakeGuid("{5E5F1A52-7C3B-4E5A-9A51-0D2D7B1E3C01}");

// Offers `types` in order and sizes `buffers` buffers of `bufferSize` bytes.
class TestSourcePin final : public TBCBaseOutputPin {
public:
    TestSourcePin(TBCBaseFilter* filter, std::vector<AM_MEDIA_TYPE> types, int32_t buffers);
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;

    static constexpr int32_t kBufferSize = 4096;

private:
    std::vector<AM_MEDIA_TYPE> types_;
    int32_t buffers_;
};

struct SampleSpec {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool timed = true;
    bool discontinuity = false;
    bool sync = true;
    uint8_t fill = 0;  // every data byte
};

class TestSource final : public TBCBaseFilter {
public:
    explicit TestSource(std::vector<AM_MEDIA_TYPE> types = {VideoType(MEDIASUBTYPE_NV12)}, int32_t buffers = 2);
    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    TestSourcePin* Output() { return &pin_; }

    // Streaming: a buffer from the allocator, filled as `sampleSpec` says and delivered.
    HRESULT Push(const SampleSpec& sampleSpec);

private:
    TestSourcePin pin_;
};

struct RenderedFrame {
    REFERENCE_TIME start = -1;
    REFERENCE_TIME streamTime = -1;  // when it was drawn
    bool discontinuity = false;
    bool sync = false;
    uint8_t firstByte = 0;
    int32_t length = 0;
};

// Accepts video of the given subtypes; records each DoRenderSample and OnReceiveFirstSample.
class RecordingRenderer final : public TBCBaseVideoRenderer {
public:
    explicit RecordingRenderer(std::vector<GUID> subtypes = {MEDIASUBTYPE_NV12});

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT DoRenderSample(IMediaSample* sample) override;
    void OnReceiveFirstSample(IMediaSample* sample) override;

    std::vector<RenderedFrame> Frames();
    int FirstSamples();
    bool WaitForFrames(size_t count, std::chrono::milliseconds timeout = kPatience);

private:
    std::vector<GUID> subtypes_;
    std::mutex mutex_;
    std::condition_variable rendered_;
    std::vector<RenderedFrame> frames_;
    int firstSamples_ = 0;
};

// Connects `out` to the filter's pin "In".
HRESULT ConnectTo(IPin* out, IBaseFilter* to);

// Connected pins hold their peers, so connected filters keep each other alive until both sides
// are disconnected (the graph does it when filters leave it). Disconnects the given output pins
// and their peers when it goes out of scope; declare it after the filters.
class Unplug {
public:
    explicit Unplug(std::vector<IPin*> outputs) : outputs_(std::move(outputs)) {}
    ~Unplug();
    Unplug(const Unplug&) = delete;
    Unplug& operator=(const Unplug&) = delete;

private:
    std::vector<IPin*> outputs_;
};
