// Picture and DSP settings passed through the engine, and the volume without a sound server.
#include "audio/IDCEqualizer.h"
#include "audio/dspInterfaces.h"
#include "engine/EqualizerBands.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

namespace {

struct PictureSetting {
    const char* name;
    void (TDSPlayer::*set)(int32_t);
    int32_t (TDSPlayer::*get)() const;
};

class Picture : public testing::TestWithParam<PictureSetting> {};

TEST_P(Picture, StoresEachValue)
{
    PlayerSetup setup;
    const PictureSetting& s = GetParam();
    for (const int32_t value : {-100, -37, 0, 42, 100}) {
        (setup.player.*s.set)(value);
        EXPECT_EQ((setup.player.*s.get)(), value);
    }
    // Kept across media.
    (setup.player.*s.set)(25);
    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    EXPECT_EQ((setup.player.*s.get)(), 25);
}

INSTANTIATE_TEST_SUITE_P(
    Adjustments, Picture,
    testing::Values(PictureSetting{"Brightness", &TDSPlayer::SetBrightness, &TDSPlayer::Brightness},
                    PictureSetting{"Contrast", &TDSPlayer::SetContrast, &TDSPlayer::Contrast},
                    PictureSetting{"Saturation", &TDSPlayer::SetSaturation, &TDSPlayer::Saturation},
                    PictureSetting{"Sharpness", &TDSPlayer::SetSharpness, &TDSPlayer::Sharpness},
                    PictureSetting{"Vibrance", &TDSPlayer::SetVibrance, &TDSPlayer::Vibrance}),
    [](const testing::TestParamInfo<PictureSetting>& info) { return std::string(info.param.name); });

TEST(PictureFill, StoresEachMode)
{
    PlayerSetup setup;
    EXPECT_EQ(setup.player.Fill(), dmKeepAspectRatio);
    for (const TDisplayMode mode : {dmFIll, dm16x9forced, dmPartialCrop, dmKeepAspectRatio}) {
        setup.player.SetFill(mode);
        EXPECT_EQ(setup.player.Fill(), mode);
    }
}

// The equalizer behind the engine, reached through the graph's DSP filter.
ComPtr<IDCEqualizer> EqualizerOf(TDSPlayer& player)
{
    if (!player.Graph()) return {};
    ComPtr<IBaseFilter> dsp;
    player.Graph()->FindFilterByName("DSP", dsp.Put());
    const auto chain = dsp.As<IDCDSPFilterInterface>();
    if (!chain) return {};
    ComPtr<IUnknown> effect;
    chain->get_FilterInterface(0, effect.Put());
    return effect.As<IDCEqualizer>();
}

int32_t BinGain(IDCEqualizer* eq, int bin)
{
    int8_t gain = -128;
    eq->get_Band(0, uint32_t(bin), &gain);
    return gain;
}

class EqualizerBands : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(OpenAndSettle(setup, "tone_1khz.wav"));
        eq = EqualizerOf(setup.player);
        ASSERT_TRUE(eq);
    }

    PlayerSetup setup;
    ComPtr<IDCEqualizer> eq;
};

TEST_F(EqualizerBands, BandSpansItsBinsOnly)
{
    setup.player.SetEQBand(3, 150);
    EXPECT_EQ(setup.player.getEQBand(3), 150);
    for (int bin = 16; bin <= 28; ++bin) EXPECT_EQ(BinGain(eq.Get(), bin), 50) << "bin " << bin;
    EXPECT_EQ(BinGain(eq.Get(), 15), 0);
    EXPECT_EQ(BinGain(eq.Get(), 29), 0);
    EXPECT_EQ(setup.player.getEQBand(2), 100);
    EXPECT_EQ(setup.player.getEQBand(4), 100);
}

TEST_F(EqualizerBands, EveryBandRoundTrips)
{
    for (int band = 0; band < kUserBands; ++band) {
        for (const int32_t value : {0, 200, 100}) {
            SCOPED_TRACE(testing::Message() << "band " << band << " value " << value);
            setup.player.SetEQBand(band, value);
            EXPECT_EQ(setup.player.getEQBand(band), value);
            const int first = kEqualizerBandEdges[size_t(band)];
            const int end = kEqualizerBandEdges[size_t(band) + 1];
            EXPECT_EQ(BinGain(eq.Get(), first), value - 100);
            EXPECT_EQ(BinGain(eq.Get(), end - 1), value - 100);
            if (band > 0) {
                EXPECT_EQ(setup.player.getEQBand(band - 1), 100);
            }
            if (band + 1 < kUserBands) {
                EXPECT_EQ(setup.player.getEQBand(band + 1), 100);
            }
        }
    }
}

TEST_F(EqualizerBands, OutOfRangeBandsChangeNothing)
{
    setup.player.SetEQBand(-1, 180);
    setup.player.SetEQBand(kUserBands, 180);
    for (int band = 0; band < kUserBands; ++band) EXPECT_EQ(setup.player.getEQBand(band), 100) << band;
    EXPECT_EQ(BinGain(eq.Get(), 1023), 0);
}

TEST(EqualizerBandsWithoutMedium, AreKeptForTheNextMedium)
{
    PlayerSetup setup;
    setup.player.SetEQBand(7, 30);
    EXPECT_EQ(setup.player.getEQBand(7), 30);
    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    EXPECT_EQ(setup.player.getEQBand(7), 30);
    const auto eq = EqualizerOf(setup.player);
    ASSERT_TRUE(eq);
    EXPECT_EQ(BinGain(eq.Get(), kEqualizerBandEdges[7]), -70);
}

TEST(Effects, SwitchesRoundTrip)
{
    PlayerSetup setup;
    EXPECT_FALSE(setup.player.EQEnable());
    EXPECT_FALSE(setup.player.AMPEnable());
    setup.player.SetEQEnable(true);
    EXPECT_TRUE(setup.player.EQEnable());
    EXPECT_FALSE(setup.player.AMPEnable());
    setup.player.SetAMPEnable(true);
    EXPECT_TRUE(setup.player.AMPEnable());
    setup.player.SetEQEnable(false);
    EXPECT_FALSE(setup.player.EQEnable());
    EXPECT_TRUE(setup.player.AMPEnable());
    setup.player.SetAMPEnable(false);
    EXPECT_FALSE(setup.player.AMPEnable());
}

TEST(Effects, AmplifierSettingsRoundTrip)
{
    PlayerSetup setup;
    EXPECT_EQ(setup.player.AMPMAX(), 22000u);
    setup.player.SetAMPMAX(15000);
    EXPECT_EQ(setup.player.AMPMAX(), 15000u);
    setup.player.SetAMPAttack(250);
    EXPECT_EQ(setup.player.AMPAttack(), 250u);
    setup.player.SetAMPRelease(4000);
    EXPECT_EQ(setup.player.AMPRelease(), 4000u);
}

TEST(VolumeWithoutSoundServer, StaysUnset)
{
    PlayerSetup setup;
    ASSERT_FALSE(setup.player.HasSoundOutput());
    setup.player.SetVolume(50);
    setup.player.SetMute(true);
    setup.player.SetMute(false);
    EXPECT_EQ(setup.player.Volume(), 0);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(setup.screen.Of(WM_PLAYER_VOLUME).empty());
    // Media still open and play without sound.
    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    EXPECT_FALSE(setup.player.NOAUDIO);
    ComPtr<IBaseFilter> sound;
    EXPECT_NE(setup.player.Graph()->FindFilterByName("MPC Audio out", sound.Put()), S_OK);
}

}  // namespace
