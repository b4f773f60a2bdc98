#pragma once
// A seekable source: each output pin pushes timed samples from its own thread (frames of
// `frame` length; key frames every `keyFrameInterval`), with stream time 0 at the segment start.
// Every sample carries its position in the medium as its media time. A new rate while active
// starts a segment where playback is, as the splitter does.
#include "TestJournal.h"

#include "platform/dshow/GraphInterfaces.h"
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/BaseOutputPin.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

struct TestStream {
    std::string id = "Out";
    REFERENCE_TIME duration = 10 * kUnitsPerSecond;
};

struct TestSourceConfig {
    std::vector<TestStream> streams{TestStream{}};
    REFERENCE_TIME frame = 40 * kUnitsPerMillisecond;
    REFERENCE_TIME keyFrameInterval = kUnitsPerSecond;
    int buffers = 3;
    std::chrono::milliseconds firstSampleDelay{0};  // before each (re)start delivers
    REFERENCE_TIME timeOffset = 0;                  // added to every sample's stream time
};

class TestSource;

class TestSourcePin final : public TBCBaseOutputPin {
public:
    TestSourcePin(TestSource* source, const TestStream& stream);
    ~TestSourcePin() override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* request) override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Ends the streaming thread (flushing downstream first when asked) and starts it again at the
    // source's segment start.
    void Restart(bool flush);
    int Delivered() const { return delivered_; }

private:
    void Start();
    void Halt();
    void Stream(REFERENCE_TIME segmentStart);
    bool WaitUnlessHalted(std::chrono::milliseconds delay);

    TestSource* const source_;
    const REFERENCE_TIME duration_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool halted_ = false;
    std::atomic<int> delivered_{0};
};

class TestSource final : public TBCBaseFilter, public IMediaSeeking {
public:
    TestSource(TestSourceConfig config, TestJournal* journal = nullptr);

    HRESULT QueryInterface(const IID& riid, void** out) override;
    ORBISK_FORWARD_REFCOUNT(TBCBaseFilter)

    HRESULT Stop() override;
    HRESULT Pause() override;
    HRESULT Run(REFERENCE_TIME start) override;
    int GetPinCount() override { return int(pins_.size()); }
    TBCBasePin* GetPin(int index) override;

    HRESULT GetCapabilities(uint32_t* capabilities) override;
    HRESULT CheckCapabilities(uint32_t* capabilities) override;
    HRESULT IsFormatSupported(const GUID* format) override;
    HRESULT QueryPreferredFormat(GUID* format) override;
    HRESULT GetTimeFormat(GUID* format) override;
    HRESULT IsUsingTimeFormat(const GUID* format) override;
    HRESULT SetTimeFormat(const GUID* format) override;
    HRESULT GetDuration(int64_t* duration) override;
    HRESULT GetStopPosition(int64_t* stop) override;
    // The segment start: where the last seek landed.
    HRESULT GetCurrentPosition(int64_t* current) override;
    HRESULT ConvertTimeFormat(int64_t*, const GUID*, int64_t, const GUID*) override { return E_NOTIMPL; }
    HRESULT SetPositions(int64_t* current, uint32_t currentFlags, int64_t* stop, uint32_t stopFlags) override;
    HRESULT GetPositions(int64_t* current, int64_t* stop) override;
    HRESULT GetAvailable(int64_t* earliest, int64_t* latest) override;
    HRESULT SetRate(double rate) override;
    HRESULT GetRate(double* rate) override;
    HRESULT GetPreroll(int64_t* preroll) override;

    const TestSourceConfig& Config() const { return config_; }
    REFERENCE_TIME SegmentStart() const { return segmentStart_; }
    double Rate() const { return rate_; }
    std::vector<int64_t> Seeks();  // the positions asked for, in order
    TestSourcePin* Pin(int index) { return pins_[index].get(); }

private:
    ~TestSource() override = default;
    void Log(const char* what);

    const TestSourceConfig config_;
    TestJournal* const journal_;
    std::vector<std::unique_ptr<TestSourcePin>> pins_;
    std::atomic<REFERENCE_TIME> segmentStart_{0};
    std::atomic<double> rate_{1.0};
    REFERENCE_TIME pausedStreamTime_ = 0;  // reached at the last pause in this segment
    std::mutex seeksMutex_;
    std::vector<int64_t> seeks_;
};
