// The playback rate through the engine: the position gained in real time, and the rate kept by
// seeks, pauses and the media opened later. Built into both engine test programs: without a
// sound server the system clock times playback, with the test server the sound renderer's clock
// does, its sound stretched.
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// rate_440.mp4: 20 s, 160 x 90 with B-frames, a 440 Hz tone.
constexpr const char* kMedium = "rate_440.mp4";

double GraphRate(TDSPlayer& player)
{
    const auto seeking = ComPtr<IFilterGraph2>(player.Graph()).As<IMediaSeeking>();
    double rate = 0;
    if (seeking) seeking->GetRate(&rate);
    return rate;
}

// The media time gained per second of wall time over `span`, once playback has gone on for a
// moment (the start of the sound and of the clock lie behind).
double MeasuredPace(TDSPlayer& player, std::chrono::milliseconds span)
{
    PumpFor(400ms);
    const auto t0 = Clock::now();
    const int32_t p0 = player.GetPosition();
    PumpFor(span);
    const int32_t p1 = player.GetPosition();
    const double wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return (p1 - p0) / wallMs;
}

testing::AssertionResult Near(double pace, double rate)
{
    if (std::abs(pace - rate) <= rate * 0.05) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "played at " << pace << ", not " << rate;
}

class RateKept : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OpenAndSettle(setup, kMedium)); }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
};

class Rate : public RateKept, public testing::WithParamInterface<double> {};

TEST_P(Rate, PositionGainsRateTimesTheWallTime)
{
    player.Play();
    ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 200; }));
    player.SetRate(GetParam());
    EXPECT_EQ(player.Rate(), GetParam());
    EXPECT_EQ(GraphRate(player), GetParam());
    EXPECT_TRUE(Near(MeasuredPace(player, 4s), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Rates, Rate, testing::Values(0.5, 1.5, 2.0), [](const testing::TestParamInfo<double>& info) {
    return "Times" + std::to_string(int(std::lround(info.param * 100)));
});

TEST_F(RateKept, SeekAndPauseKeepTheRate)
{
    player.Play();
    player.SetRate(1.5);
    player.SetPosition(6000);
    EXPECT_TRUE(PumpUntil([&] { return player.GetPosition() >= 6000; }));
    player.Pause();
    const int32_t held = player.GetPosition();
    PumpFor(300ms);
    EXPECT_NEAR(player.GetPosition(), held, 40);
    player.Play();
    EXPECT_EQ(GraphRate(player), 1.5);
    EXPECT_TRUE(Near(MeasuredPace(player, 2s), 1.5));
}

TEST_F(RateKept, NextMediumOpensAtTheRate)
{
    player.SetRate(2.0);
    ASSERT_TRUE(OpenAndSettle(setup, kMedium));
    EXPECT_EQ(player.Rate(), 2.0);
    EXPECT_EQ(GraphRate(player), 2.0);
    player.Play();
    EXPECT_TRUE(Near(MeasuredPace(player, 2s), 2.0));
}

TEST_F(RateKept, ChangesAreClampedAndAnnouncedOnce)
{
    setup.screen.Clear();
    struct Case {
        double asked, kept;
    };
    for (const Case c : {Case{1.25, 1.25}, Case{1.25, 1.25}, Case{10, 4}, Case{0.1, 0.25}, Case{std::nan(""), 1}}) {
        player.SetRate(c.asked);
        EXPECT_EQ(player.Rate(), c.kept) << c.asked;
        EXPECT_EQ(GraphRate(player), c.kept) << c.asked;
    }
    PumpFor(50ms);
    EXPECT_EQ(
        setup.screen.Of(WM_PLAYER_RATE),
        (std::vector<PostedMessage>{
            {WM_PLAYER_RATE, 125, 0}, {WM_PLAYER_RATE, 400, 0}, {WM_PLAYER_RATE, 25, 0}, {WM_PLAYER_RATE, 100, 0}}));
}

}  // namespace
