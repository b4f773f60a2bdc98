// Streams that play only onwards: a server that answers every request with the whole file (no
// byte ranges), and a live feed without a length. They play from their start; seeking is off.
#include "tests/engine_player/PlayerHarness.h"
#include "platform/dshow/ControlInterfaces.h"
#include "tests/support/RangeHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

int32_t FramesDrawn(TDSPlayer& player)
{
    int32_t drawn = 0;
    if (const auto quality = ComPtr<IBaseFilter>(player.VideoRenderer()).As<IQualProp>())
        quality->get_FramesDrawn(&drawn);
    return drawn;
}

using namespace std::chrono_literals;
using Answer = RangeHttpServer::Answer;

struct OnwardCase {
    const char* fixture;
    Answer answer;
    int32_t length;  // ms; 0 unknown
};

class OnwardStream : public testing::TestWithParam<OnwardCase> {};

TEST_P(OnwardStream, PlaysFromTheStartWithSeekingOff)
{
    const OnwardCase& c = GetParam();
    RangeHttpServer server(Fixture(c.fixture), c.answer);
    PlayerSetup setup;
    ASSERT_TRUE(setup.player.OpenFile(server.Url("/stream"))) << setup.player.ErrorMessage;
    EXPECT_NEAR(setup.player.Lengths, c.length, 300);
    EXPECT_FALSE(setup.player.Seekable);

    setup.player.Play();
    // The cue read the first packets: the run after it starts with them rather than at the end
    // of what was read, or at nothing at all.
    EXPECT_TRUE(PumpUntil([&] { return setup.player.GetPosition() > 1500; }, 15s)) << setup.player.GetPosition();
    EXPECT_TRUE(setup.player.fState.Contains(psPlayed));
    EXPECT_GT(FramesDrawn(setup.player), 25) << "a second of pictures at least";
    const std::vector<uintptr_t> states = setup.screen.States();
    EXPECT_EQ(std::count(states.begin(), states.end(), uintptr_t(kStateEnded)), 0) << "ended early";

    // A seek asked anyway leaves playing as it was.
    setup.player.SetPosition(200);
    PumpFor(100ms);
    EXPECT_GT(setup.player.GetPosition(), 1500);
    setup.player.Stop();
}

INSTANTIATE_TEST_SUITE_P(Servers, OnwardStream,
                         testing::Values(OnwardCase{"h264_aac.mp4", Answer::WholeFile, 5000},
                                         OnwardCase{"live.ts", Answer::Live, 0}),
                         [](const testing::TestParamInfo<OnwardCase>& info) {
                             const std::string name = info.param.fixture;
                             return name.substr(0, name.find('.')) +
                                    (info.param.answer == Answer::Live ? "Live" : "WholeFile");
                         });

}  // namespace
