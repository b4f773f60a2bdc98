// Transport and position: the state set, the messages and the graph's position after each command.
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// h264_aac.mp4: 5 s, a key frame every second.
class Transport : public testing::Test {
protected:
    // Opens the 5 s medium and waits for it to settle, then clears the screen, so every state list
    // a test compares holds only the messages its own commands posted.
    void SetUp() override
    {
        ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
        setup.screen.Clear();
    }

    // Runs the events until the screen holds `count` state messages.
    std::vector<uintptr_t> StatesAfter(size_t count)
    {
        // PumpUntil's result is not checked: on time-out the shorter list simply fails the
        // caller's comparison. PumpPending then drains anything still queued, so an extra,
        // unexpected message shows up in the list instead of arriving after the check.
        PumpUntil([&] { return setup.screen.States().size() >= count; });
        PumpPending();
        return setup.screen.States();
    }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
};

TEST_F(Transport, PlayRunsTheGraph)
{
    player.Play();
    // The state set is checked before any events run: Play sets it in the call itself, while the
    // playing message only reaches the screen through the event loop.
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed}));
    EXPECT_EQ(StatesAfter(1), std::vector<uintptr_t>{kStatePlaying});
    EXPECT_TRUE(PumpUntil([&] { return player.GetPosition() > 500; }, 10s)) << player.GetPosition();
    player.Stop();
}

TEST_F(Transport, PauseHoldsThePosition)
{
    player.Play();
    ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 300; }, 10s));
    player.Pause();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed, psPaused}));
    EXPECT_EQ(StatesAfter(2), (std::vector<uintptr_t>{kStatePlaying, kStatePaused}));
    // Over 500 ms of pause the position may drift by at most 40 ms.
    const int32_t held = player.GetPosition();
    PumpFor(500ms);
    EXPECT_NEAR(player.GetPosition(), held, 40);

    player.Play();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed}));
    EXPECT_EQ(StatesAfter(3), (std::vector<uintptr_t>{kStatePlaying, kStatePaused, kStatePlaying}));
    EXPECT_TRUE(PumpUntil([&] { return player.GetPosition() > held + 300; }, 10s));
    player.Stop();
}

TEST_F(Transport, PlayPauseToggles)
{
    // Opened counts as playing: the first toggle pauses.
    player.PlayPause();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed, psPaused}));
    player.PlayPause();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed}));
    player.PlayPause();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed, psPaused}));
    // Three toggles give exactly three messages, in the order of the toggles.
    EXPECT_EQ(StatesAfter(3), (std::vector<uintptr_t>{kStatePaused, kStatePlaying, kStatePaused}));
}

TEST_F(Transport, StopReturnsToTheStart)
{
    player.Play();
    // Past 1200 ms, a return to the start (at most 40 ms) cannot be mistaken for a position that
    // never moved. The Clear drops the playing message, so only Stop's own messages are counted.
    ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 1200; }, 10s));
    setup.screen.Clear();
    player.Stop();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened}));
    EXPECT_LE(player.GetPosition(), 40);
    EXPECT_EQ(StatesAfter(2), (std::vector<uintptr_t>{kStatePositionChanged, kStateStopped}));
    // Stays there.
    PumpFor(300ms);
    EXPECT_LE(player.GetPosition(), 40);
    // Exactly Stop's two messages: nothing more was posted while it stood still.
    EXPECT_EQ(setup.screen.States().size(), 2u);

    // And plays again from there.
    player.Play();
    EXPECT_TRUE(PumpUntil([&] { return player.GetPosition() > 300; }, 10s));
    player.Stop();
}

TEST_F(Transport, StopWhilePausedAlsoStops)
{
    player.Pause();
    player.Stop();
    EXPECT_EQ(player.fState, (TPlayerState{psOpened}));
    // Pause from the settled state posts paused, then Stop posts the position change before
    // stopped: three messages in all.
    EXPECT_EQ(StatesAfter(3), (std::vector<uintptr_t>{kStatePaused, kStatePositionChanged, kStateStopped}));
}

struct SeekCase {
    const char* name;
    int32_t target;
    int32_t expected;  // kLast: the medium's length less 1 ms
};
// Any negative expected value would do as the marker; the test resolves it once the length is
// known. For example, on this 5 s medium, 60000 lands on Lengths - 1.
constexpr int32_t kLast = -1;

class Seeking : public Transport, public testing::WithParamInterface<SeekCase> {};

TEST_P(Seeking, LandsOnTheClampedTargetAndTellsTheWindow)
{
    const int32_t expected = GetParam().expected == kLast ? player.Lengths - 1 : GetParam().expected;
    player.SetPosition(GetParam().target);
    EXPECT_EQ(StatesAfter(1), std::vector<uintptr_t>{kStatePositionChanged});
    const int32_t position = player.GetPosition();
    // Both bounds are checked before the exact value, so a failure shows whether the position left
    // the medium or only missed the target.
    EXPECT_GE(position, 0);
    EXPECT_LE(position, player.Lengths);
    EXPECT_EQ(position, expected);
    // A seek changes no transport state.
    EXPECT_EQ(player.fState, (TPlayerState{psOpened, psPlayed}));
}

INSTANTIATE_TEST_SUITE_P(Targets, Seeking,
                         testing::Values(SeekCase{"BeforeTheStart", -5000, 0}, SeekCase{"Start", 0, 0},
                                         SeekCase{"Middle", 2500, 2500}, SeekCase{"NearTheEnd", 4200, 4200},
                                         SeekCase{"PastTheEnd", 60000, kLast}),
                         [](const testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST_F(Transport, SeekWhilePlayingGoesOnFromTheTarget)
{
    player.Play();
    ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 200; }, 10s));
    player.SetPosition(3000);
    // The position read right after the seek is already at or past the target, before any events
    // run.
    EXPECT_GE(player.GetPosition(), 3000);
    EXPECT_TRUE(PumpUntil([&] { return player.GetPosition() > 3300; }, 10s)) << player.GetPosition();
    player.Stop();
}

struct PlayCase {
    const char* file;
    int32_t from;  // ms
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.file; }

class EachKind : public testing::TestWithParam<PlayCase> {};

TEST_P(EachKind, PlaysToTheEndAndReportsIt)
{
    // Each case has its own setup and does not use the Transport fixture, because each case opens
    // a different file.
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, GetParam().file));
    if (GetParam().from > 0) setup.player.SetPosition(GetParam().from);
    // This drains the seek's position message before the Clear, so the screen then holds only
    // playing and ended.
    PumpPending();
    setup.screen.Clear();
    setup.player.Play();
    EXPECT_TRUE(PumpUntil([&] { return setup.player.GetPosition() > GetParam().from + 200; }, 10s))
        << setup.player.GetPosition();
    ASSERT_TRUE(PumpUntil(
        [&] {
            const auto states = setup.screen.States();
            return std::find(states.begin(), states.end(), kStateEnded) != states.end();
        },
        20s))
        << "no end of medium";
    EXPECT_EQ(setup.player.fState, (TPlayerState{psOpened}));
    // The end leaves {psOpened}, as Stop does, but posts neither stopped nor a position change.
    EXPECT_EQ(setup.screen.States(), (std::vector<uintptr_t>{kStatePlaying, kStateEnded}));
}

INSTANTIATE_TEST_SUITE_P(Media, EachKind,
                         testing::Values(PlayCase{"h264_aac.mp4", 3500},
                                         // Its data ends at about 60 % of the length its header tells.
                                         PlayCase{"truncated.mkv", 0}, PlayCase{"video_only.mp4", 3500},
                                         PlayCase{"audio.flac", 0}),
                         [](const testing::TestParamInfo<PlayCase>& info) {
                             // Test names may hold only letters, digits and underscores:
                             // "h264_aac.mp4" becomes "h264_aac_mp4".
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(TransportWithoutMedium, OnlyTheSeekIsAnnounced)
{
    PlayerSetup setup;
    setup.player.Play();
    setup.player.Pause();
    setup.player.PlayPause();
    setup.player.Stop();
    PumpFor(std::chrono::milliseconds(100));
    // With nothing open, all four transport commands post nothing and leave the state set empty.
    EXPECT_TRUE(setup.screen.Received().empty());
    EXPECT_TRUE(setup.player.fState.Empty());

    // Each target, even a negative one, gives exactly one position-changed message with 0 as its
    // last field, and the position stays 0.
    for (const int32_t target : {-10, 0, 1000}) {
        setup.screen.Clear();
        setup.player.SetPosition(target);
        ASSERT_TRUE(PumpUntil([&] { return !setup.screen.Received().empty(); }));
        PumpPending();
        EXPECT_EQ(setup.screen.Received(), (std::vector<PostedMessage>{{WM_PLAYER_STATE, kStatePositionChanged, 0}}));
        EXPECT_EQ(setup.player.GetPosition(), 0);
    }
}

TEST(Position, AsATimeOfDay)
{
    // The position in ms is turned into a fraction of a day: 86400000 ms is 24 h, so 1.0, and
    // 3600000 ms is 1/24.
    EXPECT_DOUBLE_EQ(TDSPlayer::PosToTime(0), 0.0);
    EXPECT_DOUBLE_EQ(TDSPlayer::PosToTime(86400000), 1.0);
    EXPECT_DOUBLE_EQ(TDSPlayer::PosToTime(3600000), 1.0 / 24);
}

}  // namespace
