/*
 * Checks StreamTimeline's arithmetic: Run returns the clock time at which stream time 0 falls,
 * which is now plus the margin, moved back by any stream time already played. Position adds stream
 * time, scaled by the rate, to the segment start, clamps the result to zero and to a non-zero
 * duration, and freezes while paused.
 */
#include "platform/dshow/graph/StreamTimeline.h"

#include <gtest/gtest.h>

namespace {

constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;
constexpr REFERENCE_TIME kMargin = 20 * kMs;

TEST(StreamTimeline, RunningPositionFollowsTheClockFromTheSegmentStart)
{
    StreamTimeline timeline;
    timeline.StartSegment(5000 * kMs);
    // 1000 ms now plus the 20 ms margin puts stream time 0 at 1020 ms; at 1520 ms, 500 ms have
    // passed, giving 5000 + 500 = 5500 ms.
    const REFERENCE_TIME start = timeline.Run(1000 * kMs, kMargin);
    EXPECT_EQ(start, 1020 * kMs);
    EXPECT_EQ(timeline.Position(State_Running, 1010 * kMs, 0), 5000 * kMs) << "before the start time";
    EXPECT_EQ(timeline.Position(State_Running, 1520 * kMs, 0), 5500 * kMs);
}

TEST(StreamTimeline, ResumeContinuesWhereThePauseFroze)
{
    StreamTimeline timeline;
    timeline.Run(0, kMargin);
    timeline.Pause(kMargin + 300 * kMs);
    EXPECT_EQ(timeline.Position(State_Paused, 99999 * kMs, 0), 300 * kMs);
    const REFERENCE_TIME start = timeline.Run(2000 * kMs, kMargin);
    // Paused at 320 ms with the start at 20 ms leaves 300 ms played, so the new start is 2020 -
    // 300 = 1720 ms.
    EXPECT_EQ(start, 2000 * kMs + kMargin - 300 * kMs);
    // At 2000 ms the stream time would be 280 ms, yet Position keeps the 300 ms it was paused at.
    EXPECT_EQ(timeline.Position(State_Running, 2000 * kMs, 0), 300 * kMs) << "the margin does not step back";
    EXPECT_EQ(timeline.Position(State_Running, 2000 * kMs + kMargin + 100 * kMs, 0), 400 * kMs);
}

TEST(StreamTimeline, PauseBeforeTheStartTimeFreezesAtZero)
{
    StreamTimeline timeline;
    timeline.Run(1000 * kMs, kMargin);
    // The pause comes 15 ms before the start at 1020 ms, so no stream time has passed.
    timeline.Pause(1005 * kMs);
    EXPECT_EQ(timeline.StreamTime(State_Paused, 0), 0);
}

TEST(StreamTimeline, NewSegmentRestartsStreamTime)
{
    StreamTimeline timeline;
    timeline.Run(0, 0);
    timeline.Pause(700 * kMs);
    timeline.StartSegment(3000 * kMs);
    // StartSegment drops the 700 ms already played, so Run no longer subtracts it.
    EXPECT_EQ(timeline.Position(State_Paused, 0, 0), 3000 * kMs);
    EXPECT_EQ(timeline.Run(100 * kMs, kMargin), 100 * kMs + kMargin);
}

TEST(StreamTimeline, PositionIsClampedToTheDuration)
{
    struct Case {
        REFERENCE_TIME segment, now, duration, expected;
    };
    // The start lands at 20 ms: 1500 ms past it exceeds the 1000 ms duration; -400 + 100 = -300 ms
    // clamps to 0; a zero duration disables the upper clamp.
    const Case cases[] = {
        {0, 20 * kMs + 1500 * kMs, 1000 * kMs, 1000 * kMs},  // past the end
        {-400 * kMs, 20 * kMs + 100 * kMs, 1000 * kMs, 0},   // before the beginning
        {0, 20 * kMs + 1500 * kMs, 0, 1500 * kMs},           // unknown duration
    };
    for (const Case& c : cases) {
        StreamTimeline timeline;
        timeline.StartSegment(c.segment);
        timeline.Run(0, kMargin);
        EXPECT_EQ(timeline.Position(State_Running, c.now, c.duration), c.expected);
    }
}

TEST(StreamTimeline, MediaTimePassesAtTheRate)
{
    struct Case {
        double rate;
        REFERENCE_TIME streamTime, expected;
    };
    // Position = 2000 ms + stream time x rate: 2000 + 500 x 2 = 3000, 2000 + 500 x 0.5 = 2250,
    // 2000 + 4 x 0.25 = 2001.
    const Case cases[] = {{2.0, 500 * kMs, 3000 * kMs}, {0.5, 500 * kMs, 2250 * kMs}, {0.25, 4 * kMs, 2001 * kMs}};
    for (const Case& c : cases) {
        StreamTimeline timeline;
        timeline.SetRate(c.rate);
        timeline.StartSegment(2000 * kMs);
        timeline.Run(0, kMargin);
        EXPECT_EQ(timeline.Position(State_Running, kMargin + c.streamTime, 0), c.expected) << c.rate;
        timeline.Pause(kMargin + c.streamTime);
        EXPECT_EQ(timeline.StreamTime(State_Paused, 0), c.streamTime) << "stream time is the clock's";
        EXPECT_EQ(timeline.Position(State_Paused, 0, 0), c.expected) << c.rate;
    }
}

TEST(StreamTimeline, StoppedPositionIsTheSegmentStart)
{
    StreamTimeline timeline;
    timeline.StartSegment(1234);
    timeline.Run(0, 0);
    // When stopped, the clock is ignored and the segment start is reported.
    EXPECT_EQ(timeline.Position(State_Stopped, 999999, 0), 1234);
}

}  // namespace
