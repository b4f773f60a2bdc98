// Placing sound on the stream's timeline: late starts cut, early starts and gaps filled with silence.
#include "platform/dshow/audio/OutputTimeline.h"

#include <gtest/gtest.h>

namespace {

// At 48000 frames a second, 4800 frames is 100 ms, so chunk ends and gaps below come out in
// milliseconds.
constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;
constexpr uint32_t kRate = 48000;

TEST(OutputTimeline, WithoutAClockTheFirstSampleFixesTheOrigin)
{
    OutputTimeline timeline(kRate);
    EXPECT_FALSE(timeline.Origin());
    // Place takes the sample's start time, its frame count, and the current clock position when
    // there is one.
    const auto placement = timeline.Place(250 * kMs, 4800, std::nullopt);
    EXPECT_EQ(placement.silenceFrames, 0u);
    EXPECT_EQ(placement.skipFrames, 0u);
    EXPECT_FALSE(placement.drop);
    EXPECT_EQ(timeline.Origin(), 250 * kMs);
}

TEST(OutputTimeline, AnEarlyFirstSampleWaitsBehindSilence)
{
    OutputTimeline timeline(kRate);
    const auto placement = timeline.Place(100 * kMs, 4800, -20 * kMs);
    // The sample starts at 100 ms and the clock is at -20 ms, a 120 ms lead. That is 5760 frames
    // of silence, and the origin is taken from the clock.
    EXPECT_EQ(placement.silenceFrames, 48000u * 120 / 1000);
    EXPECT_EQ(timeline.Origin(), -20 * kMs);
}

TEST(OutputTimeline, ALateFirstSampleLosesItsPast)
{
    OutputTimeline timeline(kRate);
    const auto placement = timeline.Place(0, 4800, 40 * kMs);
    // The clock is already 40 ms into the sample, so 1920 frames are skipped, and the origin is
    // again the clock's time.
    EXPECT_EQ(placement.skipFrames, 48000u * 40 / 1000);
    EXPECT_EQ(placement.silenceFrames, 0u);
    EXPECT_EQ(timeline.Origin(), 40 * kMs);
}

TEST(OutputTimeline, AFirstSampleWhollyInThePastIsDroppedAndTheNextStarts)
{
    OutputTimeline timeline(kRate);
    // Frames 0–100 ms end before the clock's 200 ms, so the sample is dropped and no origin is
    // set. The next sample, which starts at the clock, fixes the origin.
    EXPECT_TRUE(timeline.Place(0, 4800, 200 * kMs).drop);
    EXPECT_FALSE(timeline.Origin());
    EXPECT_FALSE(timeline.Place(200 * kMs, 4800, 200 * kMs).drop);
    EXPECT_EQ(timeline.Origin(), 200 * kMs);
}

TEST(OutputTimeline, GapsBeyondTheToleranceBecomeSilenceAndJitterDoesNot)
{
    OutputTimeline timeline(kRate);
    timeline.Place(0, 4800, std::nullopt);                                       // 0 .. 100 ms
    // After 0..100 ms, a start at 110 ms is within the tolerance, so it is appended at once and
    // the written end becomes 200 ms.
    EXPECT_EQ(timeline.Place(110 * kMs, 4800, std::nullopt).silenceFrames, 0u);  // 10 ms of jitter
    const auto gap = timeline.Place(700 * kMs, 4800, std::nullopt);              // written up to 200 ms
    // A start at 700 ms against a written end of 200 ms leaves 500 ms to fill, which is 24000
    // frames. A sample with no start time is simply appended.
    EXPECT_EQ(gap.silenceFrames, 48000u * 500 / 1000);
    EXPECT_EQ(timeline.Place(std::nullopt, 4800, std::nullopt).silenceFrames, 0u);
}

TEST(OutputTimelineRestart, ForgetsTheOriginAndTheRateChangeContinuesTheTimeline)
{
    OutputTimeline timeline(kRate);
    timeline.Place(0, 48000, std::nullopt);
    timeline.ChangeRate(44100);
    // The 48000 frames at 48 kHz filled 0..1 s, and after the rate change the origin reads 1 s,
    // where writing had reached.
    EXPECT_EQ(timeline.Origin(), kUnitsPerSecond);
    EXPECT_EQ(timeline.Place(kUnitsPerSecond, 44100, std::nullopt).silenceFrames, 0u);
    // At 44100 Hz, 1..2 s is already written, so a start at 2.1 s leaves a 100 ms gap, which is
    // 4410 frames.
    EXPECT_EQ(timeline.Place(2 * kUnitsPerSecond + 100 * kMs, 4410, std::nullopt).silenceFrames, 4410u);
    timeline.Restart();
    EXPECT_FALSE(timeline.Origin());
}

}  // namespace
