// A source that never answers: the event loop runs while the engine waits for it, and another
// OpenFile or the engine's end abandons that wait.
#include "tests/engine_player/PlayerHarness.h"
#include "tests/support/StallingServer.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <dirent.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

int ThreadCount()
{
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.') ++count;
        closedir(tasks);
    }
    return count;
}

TEST(OpenWhileWaiting, SecondOpenTakesOver)
{
    StallingServer server(std::nullopt);
    PlayerSetup setup;
    bool fired = false;
    std::optional<bool> second;
    QTimer::singleShot(300ms, [&] {
        fired = true;
        second = setup.player.OpenFile(Fixture("tracks.mkv"));
    });

    const bool first = setup.player.OpenFile(server.Url("/stalled.mkv"));
    EXPECT_TRUE(fired) << "the event loop did not run during the wait";
    EXPECT_FALSE(first);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(*second) << setup.player.ErrorMessage;

    // The engine describes the second medium, which plays.
    EXPECT_EQ(setup.player.FPlayedFile, Fixture("tracks.mkv"));
    EXPECT_EQ(setup.player.fState, (TPlayerState{psOpened, psPlayed}));
    EXPECT_EQ(setup.player.StreamsCount, 5);
    EXPECT_FALSE(setup.player.NOVIDEO);
    EXPECT_NEAR(setup.player.Lengths, 5021, 200);
    PumpUntil([&] { return setup.screen.Received().size() >= 2; });
    PumpPending();
    EXPECT_EQ(setup.screen.Of(WM_PLAYER_OPENED).size(), 1u);
    setup.player.Play();
    EXPECT_TRUE(PumpUntil([&] { return setup.player.GetPosition() > 300; }, 10s));
    setup.player.Stop();
}

TEST(OpenWhileWaiting, EngineDestroyedMeanwhileLeavesNothingRunning)
{
    StallingServer server(std::nullopt);
    ScreenWindow screen;
    // Whatever the engine starts once per process, so that the count below compares like with like.
    {
        TDSPlayer warmUp(screen.Handle(), 0, FiltersDir(), 0);
        ASSERT_TRUE(warmUp.OpenFile(Fixture("h264_aac.mp4")));
    }
    PumpFor(200ms);
    const int threadsBefore = ThreadCount();

    auto* player = new TDSPlayer(screen.Handle(), 0, FiltersDir(), 0);
    bool fired = false;
    QTimer::singleShot(300ms, [&] {
        fired = true;
        delete player;
    });
    // The engine is gone when this returns: not touched afterwards.
    EXPECT_FALSE(player->OpenFile(server.Url("/stalled.mkv")));
    EXPECT_TRUE(fired);
    PumpFor(200ms);
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= threadsBefore; }, 5s))
        << ThreadCount() << " threads, " << threadsBefore << " before";
}

TEST(OpenWhileWaiting, UnansweredOpenWaitsWithTheLoopRunning)
{
    StallingServer server(std::nullopt);
    PlayerSetup setup;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50ms);
    // Given up from the loop itself once it has seen several ticks.
    QTimer::singleShot(500ms, [&] { setup.player.OpenFile(Fixture("audio.flac")); });
    EXPECT_FALSE(setup.player.OpenFile(server.Url("/never")));
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(setup.player.NOVIDEO);
    EXPECT_EQ(setup.player.StreamsCount, 1);
}

}  // namespace
