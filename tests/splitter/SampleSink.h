#pragma once
// A minimal renderer for tests: one input pin that takes any type and records what arrives
// (samples, segments, flushes, end of stream). It never waits for a clock; it can hold a sample
// in Receive to imitate a renderer waiting for its time (released by a flush or Release()).
#include "platform/dshow/base/BaseFilter.h"
#include "platform/dshow/base/BaseInputPin.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <optional>

struct ReceivedSample {
    std::optional<REFERENCE_TIME> start, stop, mediaStart;
    bool sync = false;
    bool discontinuity = false;
    bool preroll = false;
    std::optional<AM_MEDIA_TYPE> newType;
    std::vector<uint8_t> data;
    int flushes = 0;  // flushes seen before this sample
};

class SampleSink;

class SampleSinkPin final : public TBCBaseInputPin {
public:
    explicit SampleSinkPin(SampleSink* sink);
    HRESULT CheckMediaType(const AM_MEDIA_TYPE* type) override;
    HRESULT GetAllocator(IMemAllocator** allocator) override;
    HRESULT Receive(IMediaSample* sample) override;
    HRESULT EndOfStream() override;
    HRESULT BeginFlush() override;
    HRESULT EndFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    SampleSink* const sink_;
};

class SampleSink final : public TBCBaseFilter {
public:
    SampleSink();

    int GetPinCount() override { return 1; }
    TBCBasePin* GetPin(int index) override { return index == 0 ? &pin_ : nullptr; }
    IPin* Pin() { return &pin_; }

    // Offers an allocator whose buffers are at most `bytes` (0: the base allocator).
    void LimitBufferSize(int32_t bytes) { bufferLimit_ = bytes; }
    // Receive blocks once this many samples have arrived, until a flush or ReleaseHold().
    void HoldAfter(size_t samples);
    void ReleaseHold();

    // Waits until `done` holds for the recorded state; false on time-out.
    bool WaitFor(const std::function<bool(const SampleSink&)>& done, std::chrono::milliseconds timeout);

    // Read under WaitFor's predicate, or once streaming has stopped.
    std::vector<ReceivedSample> samples;
    bool endOfStream = false;
    int flushes = 0;
    std::optional<REFERENCE_TIME> segmentStart;

    // The latest copy of the recorded state.
    std::vector<ReceivedSample> Samples() const;
    bool AtEndOfStream() const;
    int Flushes() const;

private:
    friend class SampleSinkPin;
    ~SampleSink() override = default;
    void Changed();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    SampleSinkPin pin_;
    int32_t bufferLimit_ = 0;
    size_t holdAfter_ = SIZE_MAX;
};
