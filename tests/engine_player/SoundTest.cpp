// With the test sound server: the volume as the sound renderer applies it, and the DSP effects
// heard in a recording of the null sink's monitor.
#include "engine/EqualizerBands.h"
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/SignalMeasures.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

namespace {

using namespace std::chrono_literals;

ComPtr<IBasicAudio> SoundRendererOf(TDSPlayer& player)
{
    if (!player.Graph()) return {};
    ComPtr<IBaseFilter> renderer;
    player.Graph()->FindFilterByName("MPC Audio out", renderer.Put());
    return renderer.As<IBasicAudio>();
}

int32_t RendererVolume(TDSPlayer& player)
{
    const auto audio = SoundRendererOf(player);
    int32_t volume = 1;  // not a value the engine sets
    if (audio) audio->get_Volume(&volume);
    return volume;
}

class WithSound : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(setup.player.HasSoundOutput()) << "no sound renderer: is the test sound server running?";
        ASSERT_TRUE(OpenAndSettle(setup, "tone_1khz.wav"));
        ASSERT_TRUE(SoundRendererOf(setup.player));
        setup.screen.Clear();
    }

    std::vector<PostedMessage> VolumeMessages()
    {
        PumpFor(50ms);
        return setup.screen.Of(WM_PLAYER_VOLUME);
    }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
};

struct VolumeCase {
    int32_t requested;
    int32_t stored;
    int32_t hundredthsOfDb;
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.requested; }

class Volume : public WithSound, public testing::WithParamInterface<VolumeCase> {};

TEST_P(Volume, ReachesTheRendererInDecibels)
{
    const VolumeCase& c = GetParam();
    player.SetVolume(c.requested);
    EXPECT_EQ(player.Volume(), c.stored);
    EXPECT_EQ(RendererVolume(player), c.hundredthsOfDb);
    EXPECT_EQ(VolumeMessages(), (std::vector<PostedMessage>{{WM_PLAYER_VOLUME, WPARAM(c.stored), 0}}));
}

INSTANTIATE_TEST_SUITE_P(Levels, Volume,
                         testing::Values(VolumeCase{100, 100, 0}, VolumeCase{90, 90, -229}, VolumeCase{75, 75, -625},
                                         VolumeCase{50, 50, -1505}, VolumeCase{25, 25, -3010},
                                         VolumeCase{10, 10, -5000}, VolumeCase{5, 5, -6505}, VolumeCase{2, 2, -8495},
                                         VolumeCase{1, 1, -10000}, VolumeCase{0, 1, -10000}, VolumeCase{-5, 1, -10000},
                                         VolumeCase{150, 100, 0}),
                         [](const testing::TestParamInfo<VolumeCase>& info) {
                             const int32_t v = info.param.requested;
                             return (v < 0 ? "Minus" : "") + std::to_string(std::abs(v));
                         });

TEST_F(WithSound, SameVolumeAgainIsNotAnnounced)
{
    player.SetVolume(40);
    ASSERT_EQ(VolumeMessages().size(), 1u);
    setup.screen.Clear();
    player.SetVolume(40);
    EXPECT_TRUE(VolumeMessages().empty());

    // Clamped to a value already set, too.
    player.SetVolume(100);
    player.SetVolume(150);
    EXPECT_EQ(VolumeMessages(), (std::vector<PostedMessage>{{WM_PLAYER_VOLUME, 100, 0}}));
    EXPECT_EQ(RendererVolume(player), 0);
}

TEST_F(WithSound, VolumeSetBetweenMediaHolds)
{
    player.SetVolume(50);
    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    EXPECT_EQ(player.Volume(), 50);
    EXPECT_EQ(RendererVolume(player), -1505);
}

TEST_F(WithSound, MuteRemembersTheVolume)
{
    player.SetVolume(60);
    player.SetMute(true);
    EXPECT_TRUE(player.Mute());
    EXPECT_EQ(player.Volume(), 1);
    EXPECT_EQ(RendererVolume(player), -10000);
    // A second mute must not remember the muted level.
    player.SetMute(true);
    player.SetMute(false);
    EXPECT_FALSE(player.Mute());
    EXPECT_EQ(player.Volume(), 60);
    EXPECT_EQ(RendererVolume(player), -1109);
    EXPECT_EQ(VolumeMessages(), (std::vector<PostedMessage>{
                                    {WM_PLAYER_VOLUME, 60, 0}, {WM_PLAYER_VOLUME, 1, 0}, {WM_PLAYER_VOLUME, 60, 0}}));
}

TEST_F(WithSound, UnmuteRestoresTheVolumeFromBeforeMuting)
{
    player.SetVolume(75);
    player.SetMute(true);
    player.SetVolume(20);
    player.SetMute(false);
    EXPECT_FALSE(player.Mute());
    EXPECT_EQ(player.Volume(), 75);
    EXPECT_EQ(RendererVolume(player), -625);
}

// ---- heard through the null sink ----

struct Recording {
    std::vector<float> sound;
    FrameRange audible;
};

// Plays the open medium to its end while recording the sink.
void PlayToEnd(PlayerSetup& setup, Recording* out, double threshold)
{
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    PumpPending();
    setup.screen.Clear();
    setup.player.Play();
    const bool ended = PumpUntil(
        [&] {
            const auto states = setup.screen.States();
            return std::find(states.begin(), states.end(), kStateEnded) != states.end();
        },
        30s);
    out->sound = recorder.Stop();
    ASSERT_TRUE(ended) << "no end of medium";
    EXPECT_EQ(setup.player.fState, (TPlayerState{psOpened}));
    EXPECT_EQ(setup.screen.States(), (std::vector<uintptr_t>{kStatePlaying, kStateEnded}));
    const auto audible = AudibleRange(out->sound, MonitorRecorder::kRate, MonitorRecorder::kChannels, threshold);
    ASSERT_TRUE(audible) << "nothing heard";
    out->audible = *audible;
}

double Decibels(double ratio) { return 20 * std::log10(ratio); }

// The second before the last half second heard.
FrameRange LateSecond(const FrameRange& audible)
{
    const size_t end = audible.end - MonitorRecorder::kRate / 2;
    return {end - MonitorRecorder::kRate, end};
}

int BandOf(double frequency, int sampleRate)
{
    const int bin = int(frequency / (sampleRate / 2.0 / 1024));
    for (int band = 0; band < kUserBands; ++band)
        if (bin < kEqualizerBandEdges[size_t(band) + 1]) return band;
    return kUserBands - 1;
}

// The 1 kHz tones are played from a file with sound only and, to tell the effects from the
// handling of sound-only media, from the same sound beside a small video stream.
struct Carrier {
    const char* name;
    bool withVideo;
};

void PrintTo(const Carrier& c, std::ostream* os) { *os << c.name; }

class Audible : public testing::TestWithParam<Carrier> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(setup.player.HasSoundOutput()) << "no sound renderer: is the test sound server running?";
        ASSERT_TRUE(folder.isValid());
    }

    // A stereo 48 kHz 1 kHz sine of `amplitude` lasting `seconds`, with or without video.
    std::string Tone(const std::string& name, double amplitude, int seconds)
    {
        const std::string path = folder.path().toStdString() + "/" + name + (GetParam().withVideo ? ".mkv" : ".wav");
        const std::string sine = std::to_string(amplitude) + "*sin(2*PI*1000*t)";
        std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
        if (GetParam().withVideo)
            command += "-f lavfi -i testsrc2=size=64x48:rate=25:duration=" + std::to_string(seconds) + " ";
        command += "-f lavfi -i 'aevalsrc=" + sine + "|" + sine + ":s=48000:d=" + std::to_string(seconds) + "' ";
        command += GetParam().withVideo ? "-c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a flac -shortest "
                                        : "-c:a pcm_s16le ";
        command += "'" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return path;
    }

    bool Open(const std::string& path)
    {
        if (!setup.player.OpenFile(path)) return false;
        return PumpUntil([&] { return !setup.screen.States().empty(); });
    }

    PlayerSetup setup;
    TDSPlayer& player = setup.player;
    QTemporaryDir folder;
};

TEST_P(Audible, RaisedBandMakesItsToneLouder)
{
    const int band = BandOf(1000, 48000);
    ASSERT_EQ(band, 4);
    const std::string tone = GetParam().withVideo ? Tone("tone", 0.5, 3) : Fixture("tone_1khz.wav");
    player.SetEQEnable(true);

    ASSERT_TRUE(Open(tone)) << player.ErrorMessage;
    Recording flat;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &flat, 0.02));
    ASSERT_TRUE(Open(tone)) << player.ErrorMessage;
    player.SetEQBand(band, 200);
    Recording raised;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &raised, 0.02));

    const double flatRms = Rms(flat.sound, MonitorRecorder::kChannels, 0, LateSecond(flat.audible));
    const double raisedRms = Rms(raised.sound, MonitorRecorder::kChannels, 0, LateSecond(raised.audible));
    // Flat leaves the 0.5 tone as it is.
    EXPECT_NEAR(flatRms, 0.5 / std::sqrt(2.0), 0.05);
    EXPECT_GT(Decibels(raisedRms / flatRms), 3.0) << flatRms << " flat, " << raisedRms << " raised";
}

TEST_P(Audible, LoweredBandOfAnotherToneChangesNothing)
{
    const std::string tone = GetParam().withVideo ? Tone("tone", 0.5, 3) : Fixture("tone_1khz.wav");
    player.SetEQEnable(true);
    player.SetEQBand(8, 0);  // far above 1 kHz
    ASSERT_TRUE(Open(tone)) << player.ErrorMessage;
    Recording lowered;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &lowered, 0.02));
    const double rms = Rms(lowered.sound, MonitorRecorder::kChannels, 0, LateSecond(lowered.audible));
    EXPECT_NEAR(Decibels(rms / (0.5 / std::sqrt(2.0))), 0.0, 1.0);
    EXPECT_NEAR(ZeroCrossingRate(lowered.sound, MonitorRecorder::kRate, MonitorRecorder::kChannels,
                                 LateSecond(lowered.audible)),
                1000, 5);
}

TEST_P(Audible, AmplifierRaisesAQuietPassage)
{
    // -30 dBFS peak.
    const std::string quiet = Tone("quiet", 0.0316, 5);
    ASSERT_TRUE(Open(quiet)) << player.ErrorMessage;
    Recording plain;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &plain, 0.005));
    ASSERT_TRUE(Open(quiet)) << player.ErrorMessage;
    player.SetAMPEnable(true);
    Recording amplified;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &amplified, 0.005));

    const double plainRms = Rms(plain.sound, MonitorRecorder::kChannels, 0, LateSecond(plain.audible));
    const double amplifiedRms = Rms(amplified.sound, MonitorRecorder::kChannels, 0, LateSecond(amplified.audible));
    EXPECT_NEAR(plainRms, 0.0316 / std::sqrt(2.0), 0.005);
    EXPECT_GT(Decibels(amplifiedRms / plainRms), 3.0) << plainRms << " plain, " << amplifiedRms << " amplified";
}

TEST_P(Audible, WholeToneIsHeardToTheEnd)
{
    const std::string tone = GetParam().withVideo ? Tone("tone", 0.5, 3) : Fixture("tone_1khz.wav");
    ASSERT_TRUE(Open(tone)) << player.ErrorMessage;
    Recording heard;
    ASSERT_NO_FATAL_FAILURE(PlayToEnd(setup, &heard, 0.02));
    EXPECT_NEAR(double(heard.audible.end - heard.audible.first) / MonitorRecorder::kRate, 3.0, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Carriers, Audible, testing::Values(Carrier{"SoundOnly", false}, Carrier{"BesideVideo", true}),
                         [](const testing::TestParamInfo<Carrier>& info) { return std::string(info.param.name); });

}  // namespace
