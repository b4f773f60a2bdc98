// Position and seeking.
#include "ManualClock.h"
#include "TestGraph.h"
#include "TestRenderer.h"
#include "TestSource.h"

#include <cmath>

namespace {

// The graph's start margin is its own choice; positions after a run are allowed to lag by this.
constexpr REFERENCE_TIME kMarginAllowance = 100 * kMs;

// source (10 s, key frames every second) -> renderer offering a clock the test moves.
struct ClockedGraph : TestGraph {
    // The renderer offers the ManualClock, and SetDefaultSyncSource picks it because the renderer
    // is connected, so positions follow Advance.
    explicit ClockedGraph(TestSourceConfig config = {})
        : clock(MakeCom<ManualClock>()),
          source(MakeCom<TestSource>(std::move(config))),
          renderer(MakeCom<TestRenderer>("renderer", nullptr, TestRendererOptions{.clock = clock}))
    {
        Add(source.Get(), "source");
        Add(renderer.Get(), "renderer");
        Connect(source.Get(), "Out", renderer.Get());
        EXPECT_EQ(graph->SetDefaultSyncSource(), S_OK);
    }

    ComPtr<ManualClock> clock;
    ComPtr<TestSource> source;
    ComPtr<TestRenderer> renderer;
};

TEST(FilterGraphSeeking, RunningPositionFollowsTheClock)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    // Right after Run, before the clock moves, the position is 0.
    EXPECT_EQ(g.Position(), 0);
    g.clock->Advance(1000 * kMs);
    const REFERENCE_TIME first = g.Position();
    // After 1000 ms of clock the position may trail by up to the start margin, giving a range of
    // 900 to 1000 ms.
    EXPECT_GE(first, 1000 * kMs - kMarginAllowance);
    EXPECT_LE(first, 1000 * kMs);
    g.clock->Advance(500 * kMs);
    // Once playback runs, the margin stays fixed, so 500 ms of clock adds exactly 500 ms of
    // position.
    EXPECT_EQ(g.Position() - first, 500 * kMs);
}

TEST(FilterGraphSeeking, PauseHoldsThePositionAndRunContinuesFromIt)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1000 * kMs);
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    const REFERENCE_TIME paused = g.Position();
    g.clock->Advance(5000 * kMs);
    // A paused graph ignores the clock.
    EXPECT_EQ(g.Position(), paused);
    ASSERT_EQ(g.control->Run(), S_OK);
    EXPECT_EQ(g.Position(), paused) << "no step back by the start margin";
    g.clock->Advance(1000 * kMs);
    // After resuming, the position follows the clock again, within the same margin.
    EXPECT_GE(g.Position(), paused + 1000 * kMs - kMarginAllowance);
    EXPECT_LE(g.Position(), paused + 1000 * kMs);
}

TEST(FilterGraphSeeking, SeekWhilePausedLandsOnTheKeyFrameAndCuesIt)
{
    ClockedGraph g;
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    FILTER_STATE state;
    // A 5000 ms timeout waits until the pause has finished cueing.
    ASSERT_EQ(g.control->GetState(5000, &state), S_OK);
    // Key frames fall every second, so a seek to 3500 ms lands at 3000 ms.
    ASSERT_EQ(g.Seek(3500 * kMs, AM_SEEKING_SeekToKeyFrame), S_OK);
    EXPECT_EQ(g.Position(), 3000 * kMs);
    // The first sample is the frame cued by the initial pause, and the second is the one cued by
    // the seek.
    ASSERT_TRUE(g.renderer->WaitForFirstSamples(2, kPatience));
    EXPECT_EQ(g.renderer->FirstSamples().back(), 3000 * kMs);
    g.clock->Advance(2000 * kMs);
    EXPECT_EQ(g.Position(), 3000 * kMs) << "paused";
}

TEST(FilterGraphSeeking, SeekWhileRunningRestartsStreamTimeAtTheTarget)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(2000 * kMs);
    // Seeking to 6200 ms lands on the 6000 ms key frame, and the graph keeps running.
    ASSERT_EQ(g.Seek(6200 * kMs, AM_SEEKING_SeekToKeyFrame), S_OK);
    FILTER_STATE state;
    g.control->GetState(0, &state);
    EXPECT_EQ(state, State_Running);
    EXPECT_EQ(g.Position(), 6000 * kMs);
    g.clock->Advance(500 * kMs);
    // Stream time starts again at the target: 500 ms of clock gives 6500 ms minus at most the
    // margin.
    EXPECT_GE(g.Position(), 6500 * kMs - kMarginAllowance);
    EXPECT_LE(g.Position(), 6500 * kMs);
    // The renderer goes on to draw samples from the new segment.
    EXPECT_TRUE(
        Eventually([&] { return !g.renderer->Rendered().empty() && g.renderer->Rendered().back() >= 6000 * kMs; }));
}

TEST(FilterGraphSeeking, ReturnTimeGivesWhereTheSeekLanded)
{
    ClockedGraph g;
    int64_t current = 4700 * kMs;
    // AM_SEEKING_ReturnTime writes the landed position back into current; the stop position is
    // left unchanged.
    ASSERT_EQ(g.seeking->SetPositions(
                  &current, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame | AM_SEEKING_ReturnTime, nullptr,
                  AM_SEEKING_NoPositioning),
              S_OK);
    // 4700 ms rounds down to the key frame at 4000 ms.
    EXPECT_EQ(current, 4000 * kMs);
}

TEST(FilterGraphSeeking, SeekWhileStoppedMovesTheStartOfTheNextRun)
{
    ClockedGraph g;
    // A seek while stopped is passed to the source right away, once, and sets the position.
    ASSERT_EQ(g.Seek(4000 * kMs), S_OK);
    EXPECT_EQ(g.Position(), 4000 * kMs);
    EXPECT_EQ(g.source->Seeks(), std::vector<int64_t>{4000 * kMs});
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(200 * kMs);
    ASSERT_TRUE(g.renderer->WaitForRendered(1, kPatience));
    // The first rendered sample of the next run is the seek target.
    EXPECT_EQ(g.renderer->Rendered().front(), 4000 * kMs);
}

TEST(FilterGraphSeeking, StopKeepsThePositionReachedForTheNextRun)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1500 * kMs);
    const REFERENCE_TIME reached = g.Position();
    // Stop keeps the position and seeks the source there, so the next run starts where playback
    // stopped.
    ASSERT_EQ(g.control->Stop(), S_OK);
    EXPECT_EQ(g.Position(), reached);
    ASSERT_FALSE(g.source->Seeks().empty());
    EXPECT_EQ(g.source->Seeks().back(), reached);

    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    ASSERT_TRUE(g.renderer->WaitForFirstSamples(2, kPatience));
    // Pausing again cues a frame at exactly that position.
    EXPECT_EQ(g.renderer->FirstSamples().back(), reached) << "the paused frame is where playback stopped";
}

TEST(FilterGraphSeeking, PositionStopsAtTheDuration)
{
    // A single 1000 ms stream named "Out" is used so the end is close.
    ClockedGraph g(TestSourceConfig{.streams = {{"Out", 1000 * kMs}}});
    int64_t duration = 0;
    ASSERT_EQ(g.seeking->GetDuration(&duration), S_OK);
    EXPECT_EQ(duration, 1000 * kMs);
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(5000 * kMs);
    // Advancing the clock 5000 ms moves the position no further than the 1000 ms duration.
    EXPECT_EQ(g.Position(), 1000 * kMs);
}

TEST(FilterGraphSeeking, FiftyRapidSeeksWhileRunningKeepPlaying)
{
    TestGraph g;
    // This renderer offers no clock, so the test runs in real time against the clock
    // SetDefaultSyncSource picks.
    auto source = MakeCom<TestSource>(TestSourceConfig{.streams = {{"Out", 60 * kUnitsPerSecond}}});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());
    ASSERT_EQ(g.graph->SetDefaultSyncSource(), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);

    REFERENCE_TIME target = 0;
    for (int i = 0; i < 50; ++i) {
        // Each target is a whole number of seconds, from 0 to 49, plus 300 ms, which stays inside
        // the 60 s stream; for i = 1, 7919 % 50 = 19 gives 19.3 s, and a key-frame seek lands at
        // 19 s.
        target = REFERENCE_TIME((i * 7919) % 50) * kUnitsPerSecond + 300 * kMs;
        ASSERT_EQ(g.Seek(target, AM_SEEKING_SeekToKeyFrame), S_OK) << i;
        // The reported position is never earlier than the key frame below the target.
        EXPECT_GE(g.Position(), target - 300 * kMs) << i;
    }
    const REFERENCE_TIME landed = target - 300 * kMs;
    // After the last seek, rendering goes on past the key frame where it landed.
    EXPECT_TRUE(Eventually([&] {
        const auto rendered = renderer->Rendered();
        return !rendered.empty() && rendered.back() > landed;
    })) << "samples of the last segment are rendered";
    FILTER_STATE state;
    g.control->GetState(0, &state);
    EXPECT_EQ(state, State_Running);
    EXPECT_EQ(g.control->Stop(), S_OK);
}

TEST(FilterGraphSeeking, FiftyRapidSeeksWhilePausedCueTheLast)
{
    ClockedGraph g;
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    // The last of the 50 seeks, i = 49, targets 9 s.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(g.Seek(REFERENCE_TIME(i % 10) * kUnitsPerSecond), S_OK);
    FILTER_STATE state;
    // Waits until the pause has finished cueing after the burst of seeks.
    ASSERT_EQ(g.control->GetState(5000, &state), S_OK);
    EXPECT_TRUE(Eventually([&] {
        const auto first = g.renderer->FirstSamples();
        return !first.empty() && first.back() == 9 * kUnitsPerSecond;
    }));
    // Only the last seek stands: its frame is cued and the position is 9 s.
    EXPECT_EQ(g.Position(), 9 * kUnitsPerSecond);
}

TEST(FilterGraphSeeking, MediaTimeOnly)
{
    ClockedGraph g;
    // Frame-based time is refused; only media time is supported.
    EXPECT_EQ(g.seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
    EXPECT_EQ(g.seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    GUID format;
    ASSERT_EQ(g.seeking->GetTimeFormat(&format), S_OK);
    EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);
    // Trying to switch to frames fails and leaves the format unchanged.
    EXPECT_TRUE(FAILED(g.seeking->SetTimeFormat(&TIME_FORMAT_FRAME)));
    uint32_t capabilities = 0, sourceCapabilities = 0;
    ASSERT_EQ(g.seeking->GetCapabilities(&capabilities), S_OK);
    g.source->GetCapabilities(&sourceCapabilities);
    // The graph's capabilities are copied from the source.
    EXPECT_EQ(capabilities, sourceCapabilities);
}

// ---- rate ----

double RateOf(IMediaSeeking* seeking)
{
    // EXPECT keeps a GetRate failure visible without stopping the test; if nothing was written, 0
    // is returned.
    double rate = 0;
    EXPECT_EQ(seeking->GetRate(&rate), S_OK);
    return rate;
}

TEST(FilterGraphRate, RatesOutsideTheRangeAreRefusedAndChangeNothing)
{
    ClockedGraph g;
    // Zero, negative, out-of-range and NaN rates are refused, and the rate stays at 1.0 after each
    // attempt.
    for (double rate : {0.0, -1.0, 0.2, 4.5, std::nan("")}) {
        EXPECT_EQ(g.seeking->SetRate(rate), E_INVALIDARG) << rate;
        EXPECT_EQ(RateOf(g.seeking.Get()), 1.0);
    }
    // The range limits themselves are accepted, and every accepted rate is passed on to the
    // source.
    for (double rate : {kMinimumPlaybackRate, kMaximumPlaybackRate, 1.0}) {
        EXPECT_EQ(g.seeking->SetRate(rate), S_OK) << rate;
        EXPECT_EQ(RateOf(g.seeking.Get()), rate);
        EXPECT_EQ(g.source->Rate(), rate) << "the source plays at it";
    }
}

// Media time runs `rate` times as fast as the clock: in the position and in what is rendered.
TEST(FilterGraphRate, PositionAndRenderingFollowTheRate)
{
    for (double rate : {0.5, 2.0}) {
        SCOPED_TRACE(rate);
        ClockedGraph g;
        ASSERT_EQ(g.seeking->SetRate(rate), S_OK);
        ASSERT_EQ(g.control->Run(), S_OK);
        g.clock->Advance(1000 * kMs);
        // 1000 ms of clock covers 500 ms of media at 0.5 and 2000 ms at 2.0.
        const auto played = REFERENCE_TIME(rate * 1000) * kMs;
        const REFERENCE_TIME first = g.Position();
        // The start margin is measured in clock time, so in media time it is scaled by the rate.
        EXPECT_GE(first, played - REFERENCE_TIME(rate * kMarginAllowance));
        EXPECT_LE(first, played);
        g.clock->Advance(400 * kMs);
        // 400 ms of clock adds 200 ms of position at 0.5 and 800 ms at 2.0.
        EXPECT_EQ(g.Position() - first, REFERENCE_TIME(rate * 400) * kMs);
        // The samples due by now are rendered and the next ones wait for their time.
        const REFERENCE_TIME frame = g.source->Config().frame;
        EXPECT_TRUE(Eventually([&] {
            const auto rendered = g.renderer->Rendered();
            return !rendered.empty() && rendered.back() >= g.Position() - kMarginAllowance;
        }));
        // Rendering may run at most one frame ahead of the position.
        EXPECT_LE(g.renderer->Rendered().back(), g.Position() + frame);
    }
}

TEST(FilterGraphRate, ChangeWhileRunningGoesOnFromWherePlaybackIs)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1000 * kMs);
    const REFERENCE_TIME before = g.Position();
    // The rate changes while running, without a stop; the source starts a new segment at the
    // current position.
    ASSERT_EQ(g.seeking->SetRate(2.0), S_OK);
    FILTER_STATE state;
    g.control->GetState(0, &state);
    EXPECT_EQ(state, State_Running);
    EXPECT_EQ(g.source->SegmentStart(), before) << "a new segment where playback was";
    EXPECT_EQ(g.Position(), before) << "no jump";
    g.clock->Advance(500 * kMs);
    // 500 ms of clock at 2.0 is 1000 ms of media, and the margin allowance doubles for the same
    // reason.
    EXPECT_GE(g.Position(), before + 1000 * kMs - 2 * kMarginAllowance);
    EXPECT_LE(g.Position(), before + 1000 * kMs);
    EXPECT_TRUE(Eventually([&] {
        const auto rendered = g.renderer->Rendered();
        return !rendered.empty() && rendered.back() >= before + 500 * kMs;
    }));
}

TEST(FilterGraphRate, ChangeWhilePausedCuesThePositionAgain)
{
    ClockedGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1000 * kMs);
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    const REFERENCE_TIME paused = g.Position();
    // A rate change while paused leaves the position alone but cues the frame there again, giving
    // a second first sample.
    ASSERT_EQ(g.seeking->SetRate(0.5), S_OK);
    EXPECT_EQ(g.Position(), paused);
    ASSERT_TRUE(Eventually([&] {
        const auto first = g.renderer->FirstSamples();
        return first.size() >= 2 && first.back() == paused;
    })) << "the picture where playback stands";
    g.clock->Advance(3000 * kMs);
    EXPECT_EQ(g.Position(), paused);
    ASSERT_EQ(g.control->Run(), S_OK);
    // At 0.5, 1000 ms of clock advances 500 ms of media.
    g.clock->Advance(1000 * kMs);
    EXPECT_GE(g.Position(), paused + 500 * kMs - kMarginAllowance);
    EXPECT_LE(g.Position(), paused + 500 * kMs);
}

TEST(FilterGraphRate, SeekPauseAndStopKeepTheRate)
{
    ClockedGraph g;
    ASSERT_EQ(g.seeking->SetRate(2.0), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);
    // The rate set before Run survives the seek: 500 ms of clock then adds 1000 ms of position
    // from 4000 ms.
    ASSERT_EQ(g.Seek(4000 * kMs), S_OK);
    EXPECT_EQ(g.Position(), 4000 * kMs);
    g.clock->Advance(500 * kMs);
    EXPECT_GE(g.Position(), 5000 * kMs - 2 * kMarginAllowance);
    EXPECT_LE(g.Position(), 5000 * kMs);

    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    const REFERENCE_TIME paused = g.Position();
    g.clock->Advance(2000 * kMs);
    EXPECT_EQ(g.Position(), paused);
    ASSERT_EQ(g.control->Run(), S_OK);
    EXPECT_EQ(g.Position(), paused) << "no step back by the start margin";
    g.clock->Advance(500 * kMs);
    EXPECT_GE(g.Position(), paused + 1000 * kMs - 2 * kMarginAllowance);
    EXPECT_LE(g.Position(), paused + 1000 * kMs);

    // A Stop followed by Run keeps both the position and the 2.0 rate, on the graph and on the
    // source.
    ASSERT_EQ(g.control->Stop(), S_OK);
    const REFERENCE_TIME stopped = g.Position();
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(500 * kMs);
    EXPECT_GE(g.Position(), stopped + 1000 * kMs - 2 * kMarginAllowance);
    EXPECT_LE(g.Position(), stopped + 1000 * kMs);
    EXPECT_EQ(RateOf(g.seeking.Get()), 2.0);
    EXPECT_EQ(g.source->Rate(), 2.0);
}

}  // namespace
