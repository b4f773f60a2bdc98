// The PulseAudio output against the private test server (see tests/support/pulse-server.sh).
#include "platform/dshow/audio/BasicAudioGains.h"
#include "platform/dshow/audio/PulseOutput.h"
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Taken from the recorder, so played and recorded frames share a rate and layout.
constexpr int kRate = MonitorRecorder::kRate;
constexpr int kChannels = MonitorRecorder::kChannels;

// Float32 little-endian stereo at the recorder's rate, with the standard stereo channel map.
PulseFormat FloatStereo()
{
    PulseFormat format;
    format.sampleSpec = {PA_SAMPLE_FLOAT32LE, uint32_t(kRate), uint8_t(kChannels)};
    pa_channel_map_init_stereo(&format.map);
    return format;
}

// A byte view of the floats' own storage; `samples` must outlive the span it returns.
std::span<const uint8_t> Bytes(const std::vector<float>& samples)
{
    return {reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * sizeof(float)};
}

// An amplitude ratio in dB: 0.5 gives about -6.02.
double Decibels(double ratio) { return 20 * std::log10(ratio); }

class PulseOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No address is passed, so the server named by `PULSE_SERVER` is used; each test opens a
        // fresh stream.
        output_ = PulseOutput::Connect("orbisk-test", 2s);
        ASSERT_TRUE(output_) << "no sound server at PULSE_SERVER";
        ASSERT_TRUE(output_->Open(FloatStereo()));
    }

    // Plays `samples` to the end and returns what the monitor heard meanwhile.
    std::vector<float> PlayAndRecord(const std::vector<float>& samples)
    {
        // Recording starts before the uncork so the tone's onset is caught; the 100 ms after
        // `Drain` lets the tail reach the monitor.
        MonitorRecorder recorder;
        EXPECT_TRUE(recorder.Start());
        output_->SetCorked(false);
        EXPECT_EQ(output_->Write(Bytes(samples)), PulseOutput::WaitResult::Done);
        EXPECT_EQ(output_->Drain(), PulseOutput::WaitResult::Done);
        std::this_thread::sleep_for(100ms);
        return recorder.Stop();
    }

    std::unique_ptr<PulseOutput> output_;
};

TEST_F(PulseOutputTest, ToneArrivesAtItsLevelAndPitch)
{
    constexpr double amplitude = 0.5;
    // 1.5 s of a 1000 Hz tone.
    const auto recorded = PlayAndRecord(MakeTone(1000, amplitude, kRate, kChannels, kRate * 3 / 2));

    const auto audible = AudibleRange(recorded, kRate, kChannels, 0.05);
    ASSERT_TRUE(audible);
    // The heard length must be within 50 ms of 1.5 s.
    EXPECT_NEAR(double(audible->end - audible->first) / kRate, 1.5, 0.05);
    // A quarter second is trimmed from each edge. A sine of amplitude A has an RMS of A/√2, so 0.5
    // should read about 0.354, within 1 dB.
    const FrameRange middle{audible->first + kRate / 4, audible->end - kRate / 4};
    for (int channel = 0; channel < kChannels; ++channel)
        EXPECT_NEAR(Decibels(Rms(recorded, kChannels, channel, middle) / (amplitude / std::sqrt(2.0))), 0.0, 1.0);
    // A 1000 Hz sine crosses zero upward 1000 times a second.
    EXPECT_NEAR(ZeroCrossingRate(recorded, kRate, kChannels, middle), 1000.0, 10.0);
}

TEST_F(PulseOutputTest, MinusSixPointOhTwoDecibelsHalvesTheAmplitude)
{
    const auto tone = MakeTone(1000, 0.8, kRate, kChannels, kRate);
    const auto full = PlayAndRecord(tone);
    // The same tone is played before and after the gain change, so the ratio of the two levels
    // should be 0.5 within 3%.
    output_->SetGains(GainsFromBasicAudio(-602, 0));
    const auto half = PlayAndRecord(tone);

    const auto level = [](const std::vector<float>& recorded) {
        const auto audible = AudibleRange(recorded, kRate, kChannels, 0.05);
        EXPECT_TRUE(audible);
        if (!audible) return 0.0;
        // Channel 0 only, with 0.2 s trimmed from each edge.
        return Rms(recorded, kChannels, 0, {audible->first + kRate / 5, audible->end - kRate / 5});
    };
    EXPECT_NEAR(level(half) / level(full), 0.5, 0.5 * 0.03);
}

TEST_F(PulseOutputTest, BalanceSilencesTheOtherSide)
{
    // The right gain is 0, so channel 1 must stay below 1e-4 while channel 0 keeps about 0.354.
    output_->SetGains(GainsFromBasicAudio(0, -10000));
    const auto recorded = PlayAndRecord(MakeTone(1000, 0.5, kRate, kChannels, kRate / 2));
    const auto audible = AudibleRange(recorded, kRate, kChannels, 0.05);
    ASSERT_TRUE(audible);
    EXPECT_GT(Rms(recorded, kChannels, 0, *audible), 0.3);
    EXPECT_LT(Rms(recorded, kChannels, 1, *audible), 1e-4);
}

TEST_F(PulseOutputTest, PlayedTimeAdvancesAtTheRealRate)
{
    // 100 ms chunks, written in a loop on another thread until `stop` is set or a `Write` does not
    // return `Done`.
    const auto tone = MakeTone(440, 0.1, kRate, kChannels, kRate / 10);
    std::atomic<bool> stop{false};
    output_->SetCorked(false);
    auto writer = std::async(std::launch::async, [&] {
        while (!stop && output_->Write(Bytes(tone)) == PulseOutput::WaitResult::Done) {
        }
    });

    // A half second lets playback get going before the clock is measured.
    std::this_thread::sleep_for(500ms);
    const auto firstWall = Clock::now();
    const auto firstPlayed = output_->PlayedTime();
    auto previous = firstPlayed;
    while (Clock::now() - firstWall < 3s) {
        std::this_thread::sleep_for(7ms);
        const auto played = output_->PlayedTime();
        // Sampled every 7 ms, the played time must never move backwards.
        ASSERT_GE(played, previous);
        previous = played;
    }
    const auto wall = std::chrono::duration<double>(Clock::now() - firstWall).count();
    const auto played = std::chrono::duration<double>(output_->PlayedTime() - firstPlayed).count();

    stop = true;
    // Wakes a `Write` that is blocked on a full buffer, so `writer.get()` returns.
    output_->CancelWaits();
    writer.get();
    // A clock at a wrong rate (a format slip) is far off; scheduling noise on a busy machine is not.
    EXPECT_NEAR(played / wall, 1.0, 0.05);
}

TEST_F(PulseOutputTest, CancelEndsAWriteBlockedOnAFullBuffer)
{
    // Corked, the stream takes only its buffer's worth; the rest of ten seconds must wait.
    const auto tone = MakeTone(1000, 0.1, kRate, kChannels, size_t(kRate) * 10);
    // The stream is never uncorked here, so this `Write` blocks once the buffer is full.
    auto write = std::async(std::launch::async, [&] { return output_->Write(Bytes(tone)); });
    // Still running after 300 ms means it is blocked, yet part of the tone was accepted.
    ASSERT_EQ(write.wait_for(300ms), std::future_status::timeout);
    EXPECT_GT(output_->WrittenBytes(), 0u);

    const auto cancelledAt = Clock::now();
    output_->CancelWaits();
    ASSERT_EQ(write.wait_for(2s), std::future_status::ready);
    // The cancel must end the wait within 500 ms, and a `Drain` made before `AllowWaits` is
    // cancelled as well.
    EXPECT_LT(Clock::now() - cancelledAt, 500ms);
    EXPECT_EQ(write.get(), PulseOutput::WaitResult::Cancelled);
    EXPECT_EQ(output_->Drain(), PulseOutput::WaitResult::Cancelled);

    // After `AllowWaits`, `Flush` drops the queued remainder, and a short write of 480 frames
    // completes again.
    output_->AllowWaits();
    ASSERT_TRUE(output_->Flush());
    EXPECT_EQ(output_->Write(Bytes(MakeTone(1000, 0.1, kRate, kChannels, 480))), PulseOutput::WaitResult::Done);
}

TEST_F(PulseOutputTest, FlushDropsQueuedSoundAndRestartsThePosition)
{
    output_->SetCorked(false);
    // Half a second is queued; 300 ms later more than 100 ms of it must have played.
    ASSERT_EQ(output_->Write(Bytes(MakeTone(1000, 0.1, kRate, kChannels, kRate / 2))), PulseOutput::WaitResult::Done);
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(output_->PlayedTime(), 100ms);

    // `Flush` zeroes the written count and the position but keeps the stream uncorked.
    ASSERT_TRUE(output_->Flush());
    EXPECT_EQ(output_->WrittenBytes(), 0u);
    EXPECT_EQ(output_->PlayedTime(), 0us);
    EXPECT_FALSE(output_->IsCorked());

    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    std::this_thread::sleep_for(300ms);
    // Nothing above 0.01 RMS is heard during the next 300 ms, so the queued rest was really
    // dropped.
    EXPECT_FALSE(AudibleRange(recorder.Stop(), kRate, kChannels, 0.01));
}

TEST_F(PulseOutputTest, CorkedStreamPlaysNothingUntilUncorked)
{
    // `kRate / 10` frames make 100 ms, written while the stream is corked, so the position stays
    // at 0.
    const auto samples = MakeTone(1000, 0.1, kRate, kChannels, kRate / 10);
    ASSERT_EQ(output_->Write(Bytes(samples)), PulseOutput::WaitResult::Done);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(output_->PlayedTime(), 0us);

    const auto start = Clock::now();
    output_->SetCorked(false);
    EXPECT_EQ(output_->Drain(), PulseOutput::WaitResult::Done);
    // The drain takes at least about 90 ms of wall time, and afterwards played equals written,
    // which is 100 ms.
    EXPECT_GE(Clock::now() - start, 90ms);
    EXPECT_EQ(output_->PlayedTime(), output_->WrittenTime());
    EXPECT_EQ(output_->WrittenTime(), 100ms);
}

TEST(PulseOutputConnect, FailsWhenNoServerListens)
{
    const auto start = Clock::now();
    // Nothing listens at this path, so the call must fail well inside 3 s.
    EXPECT_FALSE(PulseOutput::Connect("orbisk-test", 2s, "unix:/nonexistent/orbisk/native"));
    EXPECT_LT(Clock::now() - start, 3s);
}

TEST(PulseOutputConnect, GivesUpOnAServerThatNeverAnswers)
{
    // A socket that accepts connections into its backlog but never speaks.
    const std::string path = testing::TempDir() + "orbisk-silent-" + std::to_string(getpid());
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must fit `sun_path` with its terminator before `strcpy` copies it.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    // Removes a stale socket file left by an earlier run, which would otherwise make `bind` fail.
    unlink(path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // `connect` succeeds into the backlog, but no protocol reply ever comes, so `Connect` can only
    // give up on its 2 s limit.
    ASSERT_EQ(listen(listener, 4), 0);

    const auto start = Clock::now();
    EXPECT_FALSE(PulseOutput::Connect("orbisk-test", 2s, ("unix:" + path).c_str()));
    const auto took = Clock::now() - start;
    // The call should take roughly the full 2 s, but not much longer.
    EXPECT_GE(took, 1900ms);
    EXPECT_LT(took, 4s);
    close(listener);
    unlink(path.c_str());
}

}  // namespace
