// The sound server restarting under a playing film (a crash or an update): the player rejoins the
// new server on its own and the film's sound goes on where the film has got to, at the user's
// volume. The server is the test's own, not the shared one.
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/PrivateSoundServer.h"
#include "tests/audio_out/SignalMeasures.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;

constexpr int kRate = MonitorRecorder::kRate;
constexpr int kChannels = MonitorRecorder::kChannels;

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Records the sink while the player goes on for `period`.
std::vector<float> RecordFor(std::chrono::milliseconds period, WallClock::time_point* recordingFrom = nullptr)
{
    MonitorRecorder recorder;
    if (!recorder.Start()) return {};
    if (recordingFrom) *recordingFrom = WallClock::now();  // the recording began a little before
    PumpFor(period);
    return recorder.Stop();
}

struct Heard {
    FrameRange audible;
    double level;  // RMS of the steady part
    double pitch;  // Hz
};

// Nothing when less than half a second was heard.
std::optional<Heard> Measure(const std::vector<float>& sound)
{
    const auto range = AudibleRange(sound, kRate, kChannels, 0.01);
    if (!range || range->end - range->first < size_t(kRate / 2)) return std::nullopt;
    const FrameRange steady{range->first + kRate / 10, range->end - kRate / 10};
    return Heard{*range, Rms(sound, kChannels, 0, steady), ZeroCrossingRate(sound, kRate, kChannels, steady)};
}

class SoundServerRestart : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start()) << "pulseaudio did not start";
        setenv("PULSE_SERVER", server.Address().c_str(), 1);
        setup.emplace();
        ASSERT_TRUE(setup->player.HasSoundOutput());
        // Ten seconds of a picture with a tone.
        ASSERT_TRUE(OpenAndSettle(*setup, "audio_tracks.mkv"));
    }

    PrivateSoundServer server;
    std::optional<PlayerSetup> setup;
};

TEST_F(SoundServerRestart, SoundComesBackAtThePositionReachedAndTheUsersVolume)
{
    TDSPlayer& player = setup->player;
    player.SetVolume(75);
    player.Play();
    const auto playedAt = WallClock::now();
    PumpFor(300ms);
    const auto before = Measure(RecordFor(600ms));
    ASSERT_TRUE(before) << "nothing heard before the restart";

    const int32_t positionAtKill = player.GetPosition();
    const auto killedAt = WallClock::now();
    server.Kill();
    ASSERT_TRUE(server.Start()) << "pulseaudio did not start again";
    const auto restartedAt = WallClock::now();
    PumpPending();
    // The picture's clock went on meanwhile.
    EXPECT_NEAR((player.GetPosition() - positionAtKill) / 1000.0, Seconds(WallClock::now() - killedAt), 0.5);

    WallClock::time_point recordingFrom;
    const auto sound = RecordFor(2000ms, &recordingFrom);
    const auto after = Measure(sound);
    ASSERT_TRUE(after) << "silent on the restarted server";
    const double heardAfter = Seconds(recordingFrom - restartedAt) + double(after->audible.first) / kRate;
    std::cout << "heard again " << int(heardAfter * 1000) << " ms after the server came back\n";
    EXPECT_LT(heardAfter, 2.0);
    EXPECT_NEAR(20 * std::log10(after->level / before->level), 0.0, 1.0) << "not at the user's volume";
    EXPECT_NEAR(after->pitch, before->pitch, 10.0);
    EXPECT_NEAR(player.GetPosition() / 1000.0, Seconds(WallClock::now() - playedAt), 0.5);
    EXPECT_EQ(player.Volume(), 75);
}

}  // namespace
