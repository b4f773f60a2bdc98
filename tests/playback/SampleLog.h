#pragma once
// What a null renderer received: each sample's times and, for audio, its sound as float.
#include "platform/dshow/sinks/NullRenderer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

struct LoggedSample {
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    bool hasTime = false;
    bool prerolled = false;
    REFERENCE_TIME segmentStart = 0;  // of the renderer's pin when the sample arrived
    std::vector<uint8_t> head;        // video: the first bytes of the picture (its first row)
    std::optional<float> firstValue;  // audio: channel 0 of the first sample frame
};

class SampleLog {
public:
    // A renderer that logs into this object, which must outlive it.
    ComPtr<TNullRenderer> MakeVideoRenderer();
    ComPtr<TNullRenderer> MakeAudioRenderer();

    std::vector<LoggedSample> Samples();
    size_t Count();
    void Clear();
    // Waits until at least `count` samples (counted since the last Clear) arrived.
    bool WaitForCount(size_t count, std::chrono::milliseconds timeout);
    // Audio: channel 0 of every sample since the last Clear, as float.
    std::vector<float> Channel0();
    int SampleRate();

private:
    void Record(TNullRenderer* renderer, IMediaSample* sample, bool prerolled);

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<LoggedSample> samples_;
    std::vector<float> channel0_;
    int rate_ = 0;
    TNullRenderer* renderer_ = nullptr;  // weak: the renderer made by this log
};

// Upward zero crossings per second.
double ZeroCrossingsPerSecond(const std::vector<float>& samples, int rate);
