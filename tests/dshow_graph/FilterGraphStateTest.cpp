// State changes: order, preroll, StopWhenReady.
#include "PassThroughFilter.h"
#include "TestGraph.h"
#include "TestRenderer.h"
#include "TestSource.h"

#include <algorithm>

namespace {

// Position of `entry` in `entries`, or entries.size() when it is absent, so a missing entry counts
// as later than every present one; with four entries, a missing "video:Pause" gives 4 and an
// EXPECT_LT with it on the left fails.
size_t IndexOf(const std::vector<std::string>& entries, const std::string& entry)
{
    return size_t(std::find(entries.begin(), entries.end(), entry) - entries.begin());
}

// source "Video" -> transform -> video renderer; source "Audio" -> audio renderer. Added upstream
// first, so that only the graph's ordering can put the renderers first.
struct TwoStreamGraph : TestGraph {
    // Members are built in declaration order, so `journal` exists before its address is handed to
    // the four filters.
    TwoStreamGraph()
        : source(MakeCom<TestSource>(
              TestSourceConfig{.streams = {{"Video", 10 * kUnitsPerSecond}, {"Audio", 10 * kUnitsPerSecond}}},
              &journal)),
          transform(MakeCom<PassThroughFilter>(&journal)),
          video(MakeCom<TestRenderer>("video", &journal)),
          audio(MakeCom<TestRenderer>("audio", &journal))
    {
        Add(source.Get(), "source");
        Add(transform.Get(), "transform");
        Add(video.Get(), "video");
        Add(audio.Get(), "audio");
        Connect(source.Get(), "Video", transform.Get());
        Connect(transform.Get(), "Out", video.Get());
        Connect(source.Get(), "Audio", audio.Get());
        // Clears whatever was logged while the graph was built, so each test's first Take holds
        // only its own state change.
        journal.Take();
    }

    TestJournal journal;
    ComPtr<TestSource> source;
    ComPtr<PassThroughFilter> transform;
    ComPtr<TestRenderer> video;
    ComPtr<TestRenderer> audio;
};

TEST(FilterGraphState, StateChangesReachRenderersBeforeUpstreamFilters)
{
    TwoStreamGraph g;
    struct Step {
        const char* name;
        HRESULT (IMediaControl::*call)();
    };
    // Each step calls one IMediaControl method through a member pointer; the graph keeps its state
    // between steps, so Pause, Run and Stop happen in that order.
    for (const Step step :
         {Step{"Pause", &IMediaControl::Pause}, Step{"Run", &IMediaControl::Run}, Step{"Stop", &IMediaControl::Stop}}) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(SUCCEEDED((g.control.Get()->*step.call)()));
        const auto entries = g.journal.Take();
        const std::string op = std::string(":") + step.name;
        // One entry per filter: no filter may get the change twice or be skipped.
        ASSERT_EQ(entries.size(), 4u);
        // Each renderer must change state before the filters that feed it: video before transform
        // before source on one branch, audio before source on the other.
        EXPECT_LT(IndexOf(entries, "video" + op), IndexOf(entries, "transform" + op));
        EXPECT_LT(IndexOf(entries, "transform" + op), IndexOf(entries, "source" + op));
        EXPECT_LT(IndexOf(entries, "audio" + op), IndexOf(entries, "source" + op));
    }
}

TEST(FilterGraphState, RunFromStoppedPausesEveryFilterFirst)
{
    TwoStreamGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    const auto entries = g.journal.Take();
    // Running from stopped logs four Pause entries and four Run entries.
    ASSERT_EQ(entries.size(), 8u);
    // Every filter, the source included, must be paused before the source starts running.
    for (const char* filter : {"source", "transform", "video", "audio"})
        EXPECT_LT(IndexOf(entries, std::string(filter) + ":Pause"), IndexOf(entries, "source:Run")) << filter;
    FILTER_STATE state;
    EXPECT_EQ(g.control->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Running);
    EXPECT_EQ(g.control->Stop(), S_OK);
}

TEST(FilterGraphState, PauseReportsPrerollUntilTheFirstSampleArrives)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(TestSourceConfig{.firstSampleDelay = std::chrono::milliseconds(500)});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());

    // The source holds its first sample back for 500 ms, so the renderer has not prerolled yet and
    // Pause reports S_FALSE.
    EXPECT_EQ(g.control->Pause(), S_FALSE);
    FILTER_STATE state;
    // With a zero timeout GetState does not wait: the target state is Paused but the change is
    // still in progress.
    EXPECT_EQ(g.control->GetState(0, &state), VFW_S_STATE_INTERMEDIATE);
    EXPECT_EQ(state, State_Paused);
    // Waiting up to 5 s lets the delayed sample arrive, and the renderer receives it as its first
    // sample at media time 0.
    EXPECT_EQ(g.control->GetState(5000, &state), S_OK);
    EXPECT_EQ(renderer->FirstSamples(), std::vector<int64_t>{0});
    // Pausing a graph that is already paused and prerolled finishes at once.
    EXPECT_EQ(g.control->Pause(), S_OK) << "already prerolled";
    EXPECT_EQ(g.control->Stop(), S_OK);
}

TEST(FilterGraphState, StopWhenReadyCuesTheFrameAtEachPositionAndStops)
{
    TestGraph g;
    auto source = MakeCom<TestSource>(TestSourceConfig{.firstSampleDelay = std::chrono::milliseconds(100)});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());

    struct Case {
        REFERENCE_TIME asked, keyFrame;
    };
    // Each case pairs a requested position with the key frame the cue is expected to start from;
    // the last case seeks backward.
    const Case cases[] = {{0, 0}, {2500 * kMs, 2000 * kMs}, {7000 * kMs, 7000 * kMs}, {300 * kMs, 0}};
    size_t cued = 0;
    for (const Case& c : cases) {
        ASSERT_EQ(g.Seek(c.asked, AM_SEEKING_SeekToKeyFrame), S_OK);
        ASSERT_EQ(g.control->StopWhenReady(), S_OK);
        FILTER_STATE state;
        EXPECT_EQ(g.control->GetState(0, &state), S_OK);
        EXPECT_EQ(state, State_Stopped);
        const auto first = renderer->FirstSamples();
        // Each StopWhenReady must cue exactly one more first sample, so after the third case there
        // are three.
        ASSERT_EQ(first.size(), ++cued);
        EXPECT_EQ(first.back(), c.keyFrame);
        // The reported position is the key frame's, not the requested one: asking for 2500 ms
        // reads back 2000 ms.
        EXPECT_EQ(g.Position(), c.keyFrame);
    }
    EXPECT_TRUE(renderer->Rendered().empty()) << "cueing never runs the graph";
}

TEST(FilterGraphState, StopWhenReadyGivesUpOnASourceThatNeverDelivers)
{
    TestGraph g;
    // A first sample due in an hour never arrives while the test runs.
    auto source = MakeCom<TestSource>(TestSourceConfig{.firstSampleDelay = std::chrono::hours(1)});
    auto renderer = MakeCom<TestRenderer>("renderer");
    g.Add(source.Get(), "source");
    g.Add(renderer.Get(), "renderer");
    g.Connect(source.Get(), "Out", renderer.Get());

    // StopWhenReady still returns and leaves the graph stopped instead of waiting for the preroll.
    EXPECT_EQ(g.control->StopWhenReady(), S_OK);
    FILTER_STATE state;
    g.control->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped);
    EXPECT_TRUE(renderer->FirstSamples().empty());
}

}  // namespace
