// The event queue: EC_COMPLETE counting, other events, the notify window.
#include "ManualClock.h"
#include "TestGraph.h"
#include "TestRenderer.h"
#include "TestSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// source "Video" (600 ms) -> video renderer; source "Audio" (200 ms) -> audio renderer, which
// offers the graph's clock; the test moves that clock.
struct EndingGraph : TestGraph {
    // The audio renderer offers the ManualClock, and SetDefaultSyncSource has to choose it so that
    // Advance drives both renderers.
    EndingGraph()
        : clock(MakeCom<ManualClock>()),
          source(MakeCom<TestSource>(TestSourceConfig{.streams = {{"Video", 600 * kMs}, {"Audio", 200 * kMs}}})),
          video(MakeCom<TestRenderer>("video")),
          audio(MakeCom<TestRenderer>("audio", nullptr, TestRendererOptions{.clock = clock}))
    {
        Add(source.Get(), "source");
        Add(video.Get(), "video");
        Add(audio.Get(), "audio");
        Connect(source.Get(), "Video", video.Get());
        Connect(source.Get(), "Audio", audio.Get());
        EXPECT_EQ(graph->SetDefaultSyncSource(), S_OK);
    }

    ComPtr<ManualClock> clock;
    ComPtr<TestSource> source;
    ComPtr<TestRenderer> video;
    ComPtr<TestRenderer> audio;
};

TEST(FilterGraphEvents, CompleteComesOnceAfterEveryRendererEnded)
{
    EndingGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    // 400 ms takes the 200 ms audio stream past its end but leaves the 600 ms video stream short
    // of it.
    g.clock->Advance(400 * kMs);
    ASSERT_TRUE(g.audio->WaitForRendered(5, kPatience));
    ASSERT_TRUE(Eventually([&] { return g.audio->IsEndOfStream(); }));
    // One renderer finishing is not enough for EC_COMPLETE.
    EXPECT_EQ(g.Events(200), std::vector<int32_t>{}) << "the video is still playing";

    // At 800 ms the video ends too, and the graph reports completion exactly once.
    g.clock->Advance(400 * kMs);
    EXPECT_EQ(g.Events(5000), std::vector<int32_t>{EC_COMPLETE});
    EXPECT_EQ(g.Events(200), std::vector<int32_t>{}) << "once";
    int32_t code = 0;
    // A zero timeout returns at once because completion has already happened; the code it reports
    // is EC_COMPLETE.
    EXPECT_EQ(g.events->WaitForCompletion(0, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST(FilterGraphEvents, PauseAndResumeAfterOneRendererEndedDoesNotCompleteEarly)
{
    EndingGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(400 * kMs);
    ASSERT_TRUE(Eventually([&] { return g.audio->IsEndOfStream(); }));
    // The audio renderer already finished before the pause; resuming must neither count it twice
    // nor report completion while the video still plays.
    ASSERT_TRUE(SUCCEEDED(g.control->Pause()));
    ASSERT_EQ(g.control->Run(), S_OK);
    EXPECT_EQ(g.Events(200), std::vector<int32_t>{});
    g.clock->Advance(800 * kMs);
    EXPECT_EQ(g.Events(5000), std::vector<int32_t>{EC_COMPLETE});
}

TEST(FilterGraphEvents, EverySeekAndEveryRunFromStopCountsAfresh)
{
    EndingGraph g;
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1000 * kMs);
    ASSERT_EQ(g.Events(5000), std::vector<int32_t>{EC_COMPLETE});

    // Each seek starts a new count, so both renderers have to finish again before a second
    // EC_COMPLETE.
    ASSERT_EQ(g.Seek(0), S_OK);
    g.clock->Advance(1000 * kMs);
    EXPECT_EQ(g.Events(5000), std::vector<int32_t>{EC_COMPLETE}) << "after the seek";

    // Stop, seek and Run start the count over once more.
    ASSERT_EQ(g.control->Stop(), S_OK);
    ASSERT_EQ(g.Seek(0), S_OK);
    ASSERT_EQ(g.control->Run(), S_OK);
    g.clock->Advance(1000 * kMs);
    EXPECT_EQ(g.Events(5000), std::vector<int32_t>{EC_COMPLETE}) << "after stop and run";
}

TEST(FilterGraphEvents, OtherEventsAreQueuedAsTheyComeFromAnyThread)
{
    TestGraph g;
    int32_t code;
    intptr_t p1, p2;
    // A zero timeout on an empty queue gives E_ABORT.
    EXPECT_EQ(g.events->GetEvent(&code, &p1, &p2, 0), E_ABORT);
    // Notifications come from another thread; join makes sure both are queued before they are
    // read.
    std::thread([&] {
        g.sink->Notify(EC_VIDEO_SIZE_CHANGED, 640, 480);
        g.sink->Notify(EC_ERRORABORT, E_FAIL, 0);
    }).join();
    ASSERT_EQ(g.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    // Both parameters come back as they were passed, in the order of notification.
    EXPECT_EQ(std::tuple(code, p1, p2), std::tuple(EC_VIDEO_SIZE_CHANGED, intptr_t(640), intptr_t(480)));
    ASSERT_EQ(g.events->GetEvent(&code, &p1, &p2, 0), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
    EXPECT_EQ(g.events->FreeEventParams(code, p1, p2), S_OK);
}

TEST(FilterGraphEvents, CompleteWhileStoppedIsNotReported)
{
    TestGraph g;
    // An EC_COMPLETE sent while the graph is stopped is discarded.
    g.sink->Notify(EC_COMPLETE, S_OK, 0);
    EXPECT_EQ(g.Events(), std::vector<int32_t>{});
}

TEST(FilterGraphEvents, NotifyWindowReceivesOneMessagePerEventAndDrains)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    // The notify window delivers through Qt, so a QCoreApplication has to exist for processEvents
    // below.
    QCoreApplication app(argc, argv);
    TestGraph g;
    constexpr uint32_t kGraphNotify = 0x8001;
    std::vector<int32_t> drained;
    int messages = 0;
    // Every message must carry the message id and the lParam value 5 given to SetNotifyWindow, and
    // each message drains whatever events are queued.
    MessageTarget window([&](uint32_t message, WPARAM wParam, LPARAM lParam) {
        EXPECT_EQ(message, kGraphNotify);
        EXPECT_EQ(wParam, 0u);
        EXPECT_EQ(lParam, 5);
        ++messages;
        const auto codes = g.Events();
        drained.insert(drained.end(), codes.begin(), codes.end());
    });
    ASSERT_EQ(g.events->SetNotifyWindow(window.Handle(), kGraphNotify, 5), S_OK);
    std::thread([&] {
        for (int32_t code : {EC_VIDEO_SIZE_CHANGED, EC_ERRORABORT, EC_USERABORT}) g.sink->Notify(code, 0, 0);
    }).join();
    QElapsedTimer timer;
    timer.start();
    while (messages < 3 && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(messages, 3);
    // However the three codes were split across the messages, they are drained once each and in
    // the order they were sent.
    EXPECT_EQ(drained, (std::vector<int32_t>{EC_VIDEO_SIZE_CHANGED, EC_ERRORABORT, EC_USERABORT}));
}

}  // namespace
