// Fast playback heard through the test sound server: the tone keeps its pitch, and the pictures
// keep to the sound's clock.
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/SignalMeasures.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace std::chrono_literals;

class RateHeard : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(setup.player.HasSoundOutput()) << "no sound renderer: is the test sound server running?";
    }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
};

TEST_F(RateHeard, ToneKeepsItsPitchAtOneAndAHalf)
{
    player.SetRate(1.5);
    ASSERT_TRUE(OpenAndSettle(setup, "rate_440.mp4"));
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    player.Play();
    PumpFor(3500ms);
    const auto sound = recorder.Stop();
    // Two seconds of zero crossings tell the frequency to a tenth of a percent.
    const double heard =
        LateToneFrequency(sound, MonitorRecorder::kRate, MonitorRecorder::kChannels, 0.02, MonitorRecorder::kRate * 2);
    EXPECT_NEAR(heard, 440, 440 * 0.005);
}

TEST_F(RateHeard, PicturesKeepToTheSoundAtTwice)
{
    player.SetRate(2.0);
    ASSERT_TRUE(OpenAndSettle(setup, "rate_440.mp4"));
    player.Play();
    ASSERT_TRUE(PumpUntil([&] { return player.GetPosition() > 6000; }));
    const auto quality = ComPtr<IBaseFilter>(player.VideoRenderer()).As<IQualProp>();
    ASSERT_TRUE(quality);
    int32_t drawn = 0, offset = 0;
    quality->get_FramesDrawn(&drawn);
    quality->get_AvgSyncOffset(&offset);
    EXPECT_GT(drawn, 25);
    EXPECT_LE(std::abs(offset), 20) << "ms between a picture's time and its drawing, on the sound's clock";
}

}  // namespace
