#pragma once
// Plays sound faster or slower with its pitch kept: interleaved float frames in, fewer frames out
// above rate 1, more below. At rate 1.0 the frames pass through untouched and nothing is held back.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TimeStretch {
public:
    static constexpr double kMinimumRate = 0.25;
    static constexpr double kMaximumRate = 4.0;

    TimeStretch(uint32_t sampleRate, uint32_t channels);
    ~TimeStretch();
    TimeStretch(const TimeStretch&) = delete;
    TimeStretch& operator=(const TimeStretch&) = delete;

    // Clamped to [kMinimumRate, kMaximumRate]; takes effect with the next Process.
    void SetRate(double rate);
    double Rate() const;

    // Appends to `out` the frames `in` makes now; the stage may hold some input back for the
    // next call.
    void Process(std::span<const float> in, std::vector<float>& out);
    // Appends what is held back, at the end of the stream.
    void Drain(std::vector<float>& out);
    // Forgets what is held back: a flush or a seek.
    void Reset();
    // Input frames taken but not yet given out, for placing the output in time.
    uint64_t HeldFrames() const;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    uint32_t channels_;
    double rate_ = 1.0;
};
