// The sound renderer filter driven by a tone source, against the private test sound server.
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "tests/audio_out/EventCollectingGraph.h"
#include "tests/audio_out/HeardTone.h"
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/PrivateSoundServer.h"
#include "tests/audio_out/SignalMeasures.h"
#include "tests/audio_out/ToneSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <future>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using WallClock = std::chrono::steady_clock;

// The tones and the recordings share the recorder's format of 48 kHz interleaved stereo, so frame
// counts from either side compare directly.
constexpr int kRate = MonitorRecorder::kRate;
constexpr int kChannels = MonitorRecorder::kChannels;
constexpr REFERENCE_TIME kMs = kUnitsPerMillisecond;

// Builds a 1 kHz interleaved tone of seconds × kRate frames. For example, Tone(0.1) is 4800
// frames, which is 9600 floats.
std::vector<float> Tone(double seconds, double amplitude = 0.5)
{
    return MakeTone(1000, amplitude, kRate, kChannels, size_t(seconds * kRate));
}

double Seconds(WallClock::duration d) { return std::chrono::duration<double>(d).count(); }

// Puts the renderer and the tone source in one graph, connects the source's output straight to the
// renderer's pin, and gives both filters the renderer's own clock. Run times, stream time and the
// clock readings in the tests therefore all come from that one clock.
class AudioRendererTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateAudioRenderer(renderer_.Put()), S_OK);
        source_ = ToneSource::Create(ToneSource::FloatStereo());
        graph_ = EventCollectingGraph::Create();
        ASSERT_EQ(graph_->AddFilter(source_.Get(), "Tone"), S_OK);
        ASSERT_EQ(graph_->AddFilter(renderer_.Get(), kAudioRendererName), S_OK);
        ASSERT_EQ(renderer_->FindPin(kAudioRendererPinName, input_.Put()), S_OK);
        ASSERT_EQ(graph_->ConnectDirect(source_->Output(), input_.Get(), nullptr), S_OK);
        clock_ = renderer_.As<IReferenceClock>();
        ASSERT_TRUE(clock_);
        renderer_->SetSyncSource(clock_.Get());
        source_->SetSyncSource(clock_.Get());
    }

    // Both filters stop before the futures are waited on, because stopping releases a Deliver
    // still blocked inside the renderer. A delivery that has not returned within 5 s is recorded
    // as a failure.
    void TearDown() override
    {
        if (renderer_) renderer_->Stop();
        if (source_) source_->Stop();
        for (auto& delivery : deliveries_) {
            if (delivery.valid()) {
                EXPECT_EQ(delivery.wait_for(5s), std::future_status::ready);
            }
        }
        // Connected pins hold their filters, as in a graph, until disconnected.
        if (input_) input_->Disconnect();
        if (source_) source_->Output()->Disconnect();
    }

    void Pause()
    {
        ASSERT_TRUE(SUCCEEDED(renderer_->Pause()));
        ASSERT_TRUE(SUCCEEDED(source_->Pause()));
    }

    // Stream time 0 falls 20 ms from now, as the graph does it.
    void Run()
    {
        // For example, if the clock reads 5 s, runStart_ becomes 5.02 s and stream time 0 falls at
        // that instant. ranAt_ keeps the wall time for tests that compare stream time with elapsed
        // wall time.
        REFERENCE_TIME now = 0;
        clock_->GetTime(&now);
        runStart_ = now + 20 * kMs;
        ranAt_ = WallClock::now();
        ASSERT_EQ(renderer_->Run(runStart_), S_OK);
        ASSERT_EQ(source_->Run(runStart_), S_OK);
    }

    // This is negative during the first 20 ms after Run, because runStart_ lies ahead of the
    // clock.
    REFERENCE_TIME StreamTimeNow()
    {
        REFERENCE_TIME now = 0;
        clock_->GetTime(&now);
        return now - runStart_;
    }

    // Delivers on a streaming thread of its own, then ends the stream when asked to.
    std::future<HRESULT>& DeliverAsync(std::vector<float> samples, REFERENCE_TIME start, bool thenEnd = false)
    {
        // The samples move into the task so they outlive this call. The end of stream is sent only
        // after a Deliver that returned S_OK, so a failed or released delivery never ends the
        // stream.
        deliveries_.push_back(std::async(std::launch::async, [this, samples = std::move(samples), start, thenEnd] {
            const HRESULT hr = source_->Deliver(std::span<const float>(samples), start);
            if (thenEnd && hr == S_OK) source_->Output()->DeliverEndOfStream();
            return hr;
        }));
        return deliveries_.back();
    }

    // The renderer is also the clock: clock_ is the same object seen as IReferenceClock.
    ComPtr<IBaseFilter> renderer_;
    ComPtr<ToneSource> source_;
    ComPtr<EventCollectingGraph> graph_;
    ComPtr<IPin> input_;
    ComPtr<IReferenceClock> clock_;
    REFERENCE_TIME runStart_ = 0;
    WallClock::time_point ranAt_;
    std::vector<std::future<HRESULT>> deliveries_;
};

TEST_F(AudioRendererTest, NamesItselfAndItsPinAndOffersVolumeAndClock)
{
    CLSID clsid;
    renderer_->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_OrbiskAudioRenderer);
    FILTER_INFO info;
    renderer_->QueryFilterInfo(&info);
    EXPECT_EQ(info.achName, kAudioRendererName);
    PIN_INFO pin;
    input_->QueryPinInfo(&pin);
    EXPECT_EQ(pin.achName, kAudioRendererPinName);
    EXPECT_EQ(pin.dir, PINDIR_INPUT);
    EXPECT_TRUE(renderer_.As<IBasicAudio>());
    // Comparing the pointers shows that asking the renderer for the clock again gives the object
    // already in clock_.
    EXPECT_EQ(renderer_.As<IReferenceClock>(), clock_);  // the same clock every time
}

TEST_F(AudioRendererTest, AcceptsIntegerAndFloatPcmOnly)
{
    // First 32-bit float stereo, then 16-bit integer PCM, whose nBlockAlign of 4 is 2 channels × 2
    // bytes. Then 8-bit PCM with a block of 2, which must be refused. Last, a video major type,
    // which must also be refused.
    auto type = ToneSource::FloatStereo();
    EXPECT_EQ(input_->QueryAccept(&type), S_OK);
    auto* wave = type.FormatAs<WAVEFORMATEX>();
    wave->wFormatTag = WAVE_FORMAT_PCM;
    wave->wBitsPerSample = 16;
    wave->nBlockAlign = 4;
    type.subtype = MEDIASUBTYPE_PCM;
    EXPECT_EQ(input_->QueryAccept(&type), S_OK);
    wave->wBitsPerSample = 8;
    wave->nBlockAlign = 2;
    EXPECT_EQ(input_->QueryAccept(&type), S_FALSE);
    auto video = ToneSource::FloatStereo();
    video.majortype = MEDIATYPE_Video;
    EXPECT_EQ(input_->QueryAccept(&video), S_FALSE);
}

TEST_F(AudioRendererTest, VolumeAndBalanceKeepToTheirRanges)
{
    const auto audio = renderer_.As<IBasicAudio>();
    int32_t value = 1;
    // The volume starts at 0. From the accepted and refused values, volume is kept within
    // -10000..0 and balance within -10000..10000. Each refused put leaves the earlier value in
    // place.
    EXPECT_EQ(audio->get_Volume(&value), S_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(audio->put_Volume(-1505), S_OK);
    EXPECT_EQ(audio->put_Volume(1), E_INVALIDARG);
    EXPECT_EQ(audio->put_Volume(-10001), E_INVALIDARG);
    audio->get_Volume(&value);
    EXPECT_EQ(value, -1505);
    EXPECT_EQ(audio->put_Balance(10000), S_OK);
    EXPECT_EQ(audio->put_Balance(10001), E_INVALIDARG);
    EXPECT_EQ(audio->put_Balance(-10001), E_INVALIDARG);
    audio->get_Balance(&value);
    EXPECT_EQ(value, 10000);
}

TEST_F(AudioRendererTest, PausedItHoldsTheFirstSampleAndPlaysOnlyFromRun)
{
    Pause();
    FILTER_STATE state;
    // While paused with no sample yet, the state is reported as intermediate. The GetState(2000)
    // that follows turns to S_OK once the first sample arrives.
    EXPECT_EQ(renderer_->GetState(0, &state), VFW_S_STATE_INTERMEDIATE);
    EXPECT_EQ(state, State_Paused);

    MonitorRecorder whilePaused;
    ASSERT_TRUE(whilePaused.Start());
    auto& delivery = DeliverAsync(Tone(1.0), 0);
    EXPECT_EQ(renderer_->GetState(2000, &state), S_OK);
    // The paused renderer keeps the first sample but does not return from Receive, so the delivery
    // is still pending after 300 ms and nothing is heard.
    EXPECT_EQ(delivery.wait_for(300ms), std::future_status::timeout);
    EXPECT_FALSE(AudibleRange(whilePaused.Stop(), kRate, kChannels, 0.01));

    MonitorRecorder whileRunning;
    ASSERT_TRUE(whileRunning.Start());
    Run();
    ASSERT_EQ(delivery.wait_for(3s), std::future_status::ready);
    EXPECT_EQ(delivery.get(), S_OK);
    std::this_thread::sleep_for(1200ms);
    const auto sound = whileRunning.Stop();
    const auto audible = AudibleRange(sound, kRate, kChannels, 0.05);
    ASSERT_TRUE(audible);
    // Only after Run does the whole 1 s tone, 48000 frames, play out, within ±50 ms.
    EXPECT_NEAR(double(audible->end - audible->first) / kRate, 1.0, 0.05);
}

TEST_F(AudioRendererTest, EndOfStreamCompletesOnceTheSoundHasBeenHeard)
{
    Pause();
    Run();
    DeliverAsync(Tone(1.0), 0, /*thenEnd=*/true);
    // Stream time 0 falls 20 ms after Run, so a 1 s tone cannot complete before 1.0 s of wall
    // time. The waits at 1.5 s allow for output latency. The 200 ms sleep then checks that
    // EC_COMPLETE is sent once only.
    const auto complete = graph_->WaitFor(EC_COMPLETE, 5s);
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->param1, S_OK);
    const double afterRun = Seconds(complete->at - ranAt_);
    EXPECT_GE(afterRun, 1.0);
    EXPECT_LT(afterRun, 1.5);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(graph_->Count(EC_COMPLETE), 1u);
}

TEST_F(AudioRendererTest, EndOfStreamWhilePausedWaitsForRun)
{
    Pause();
    Run();
    auto& delivery = DeliverAsync(Tone(0.6), 0);
    ASSERT_EQ(delivery.wait_for(2s), std::future_status::ready);
    // The 0.6 s tone has been taken; pausing now leaves it unplayed, and DeliverEndOfStream from
    // another thread must block.
    ASSERT_TRUE(SUCCEEDED(renderer_->Pause()));
    auto end = std::async(std::launch::async, [&] { return source_->Output()->DeliverEndOfStream(); });
    FILTER_STATE state;
    EXPECT_EQ(renderer_->GetState(1000, &state), S_OK);
    // No completion while paused, and the end-of-stream call is still pending. Run sets a new
    // runStart_ 20 ms ahead, and only then do the completion and the end-of-stream return come.
    EXPECT_FALSE(graph_->WaitFor(EC_COMPLETE, 1s));
    EXPECT_EQ(end.wait_for(0s), std::future_status::timeout);
    Run();
    EXPECT_TRUE(graph_->WaitFor(EC_COMPLETE, 3s));
    ASSERT_EQ(end.wait_for(1s), std::future_status::ready);
    EXPECT_EQ(end.get(), S_OK);
}

TEST_F(AudioRendererTest, FlushWhileRunningDropsTheQueuedSound)
{
    Pause();
    Run();
    // A 10 s tone is longer than the renderer takes at once, so this Deliver is still blocked when
    // the flush begins.
    auto& longTone = DeliverAsync(Tone(10.0), 0);
    std::this_thread::sleep_for(500ms);

    const auto flushedAt = WallClock::now();
    ASSERT_EQ(source_->Output()->DeliverBeginFlush(), S_OK);
    ASSERT_EQ(longTone.wait_for(1s), std::future_status::ready);
    // BeginFlush must release the blocked Deliver within 0.5 s. Its result is only required to be
    // a success code, not exactly S_OK.
    EXPECT_LT(Seconds(WallClock::now() - flushedAt), 0.5);
    EXPECT_TRUE(SUCCEEDED(longTone.get()));
    ASSERT_EQ(source_->Output()->DeliverEndFlush(), S_OK);

    MonitorRecorder afterFlush;
    ASSERT_TRUE(afterFlush.Start());
    std::this_thread::sleep_for(400ms);
    EXPECT_FALSE(AudibleRange(afterFlush.Stop(), kRate, kChannels, 0.01));

    // The stream goes on from where it stands now.
    MonitorRecorder resumed;
    ASSERT_TRUE(resumed.Start());
    // Stream time is not reset by the flush, so the next sample starts 50 ms ahead of the current
    // stream time. A start at 0 would lie in the past and be cut or dropped. The half-second tone
    // must then be heard at its full length.
    auto& next = DeliverAsync(Tone(0.5), StreamTimeNow() + 50 * kMs, /*thenEnd=*/true);
    EXPECT_EQ(next.get(), S_OK);
    EXPECT_TRUE(graph_->WaitFor(EC_COMPLETE, 3s));
    const auto audible = AudibleRange(resumed.Stop(), kRate, kChannels, 0.05);
    ASSERT_TRUE(audible);
    EXPECT_NEAR(double(audible->end - audible->first) / kRate, 0.5, 0.05);
}

TEST_F(AudioRendererTest, StopReleasesAReceiveBlockedOnAFullBuffer)
{
    Pause();
    Run();
    auto& delivery = DeliverAsync(Tone(10.0), 0);
    std::this_thread::sleep_for(400ms);
    // Still pending after 400 ms means Receive is blocked on a full buffer before Stop is called.
    ASSERT_EQ(delivery.wait_for(0s), std::future_status::timeout);

    const auto stoppedAt = WallClock::now();
    EXPECT_EQ(renderer_->Stop(), S_OK);
    EXPECT_LT(Seconds(WallClock::now() - stoppedAt), 0.5);
    EXPECT_EQ(delivery.wait_for(500ms), std::future_status::ready);
}

TEST_F(AudioRendererTest, VolumeChangesApplyWhilePlaying)
{
    Pause();
    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    Run();
    // The tone is 2 s long at 0.8 amplitude, and after 1 s the volume changes to -602. The test
    // expects that setting to halve the amplitude, which is -6.02 dB.
    DeliverAsync(Tone(2.0, 0.8), 0, /*thenEnd=*/true);
    std::this_thread::sleep_for(1s);
    ASSERT_EQ(renderer_.As<IBasicAudio>()->put_Volume(-602), S_OK);
    ASSERT_TRUE(graph_->WaitFor(EC_COMPLETE, 5s));
    const auto sound = recorder.Stop();
    const auto audible = AudibleRange(sound, kRate, kChannels, 0.05);
    ASSERT_TRUE(audible);
    // RMS is taken over 0.1–0.6 s after the first audible frame and over 0.6–0.1 s before the end,
    // which keeps both edges and the change itself out. With first = f, the first window is frames
    // f+4800 .. f+28800.
    const double before = Rms(sound, kChannels, 0, {audible->first + kRate / 10, audible->first + kRate * 6 / 10});
    const double after = Rms(sound, kChannels, 0, {audible->end - kRate * 6 / 10, audible->end - kRate / 10});
    EXPECT_NEAR(after / before, 0.5, 0.5 * 0.03);
}

TEST_F(AudioRendererTest, ClockFollowsTheSoundAtTheRealRate)
{
    Pause();
    Run();
    std::atomic<bool> stop{false};
    auto stream = std::async(std::launch::async, [&] {
        const auto chunk = Tone(0.1, 0.1);
        // Consecutive 100 ms chunks, each starting where the last ended, keep the renderer fed
        // until stop is set or Deliver fails.
        for (REFERENCE_TIME start = 0; !stop; start += 100 * kMs)
            if (source_->Deliver(std::span<const float>(chunk), start) != S_OK) break;
    });

    // The 500 ms wait lets playback settle. Then the clock is read every 3 ms for 3 s: it must
    // never go back, and over the whole span it must advance at the wall rate within 1%.
    std::this_thread::sleep_for(500ms);
    REFERENCE_TIME first = 0, previous = 0, now = 0;
    clock_->GetTime(&first);
    const auto wallFirst = WallClock::now();
    previous = first;
    while (WallClock::now() - wallFirst < 3s) {
        std::this_thread::sleep_for(3ms);
        clock_->GetTime(&now);
        ASSERT_GE(now, previous);
        previous = now;
    }
    clock_->GetTime(&now);
    const double wall = Seconds(WallClock::now() - wallFirst);
    // The clock tells the stream time of the sound heard now: close to what has been played.
    const double streamSeconds = double(now - runStart_) / kUnitsPerSecond;
    // The renderer stops before the flag is set, so a Deliver blocked on a full buffer is released
    // and stream.get() can return.
    renderer_->Stop();
    stop = true;
    stream.get();

    EXPECT_NEAR(double(now - first) / kUnitsPerSecond / wall, 1.0, 0.01);
    EXPECT_NEAR(streamSeconds, Seconds(WallClock::now() - ranAt_), 0.25);
}

TEST_F(AudioRendererTest, ClockRunsWithTheSystemWhileNothingPlays)
{
    // With no Pause or Run, the clock must still advance with the system: 0.5 s of wall time
    // within 10 ms.
    REFERENCE_TIME first = 0, last = 0;
    clock_->GetTime(&first);
    const auto wallFirst = WallClock::now();
    std::this_thread::sleep_for(500ms);
    clock_->GetTime(&last);
    EXPECT_NEAR(double(last - first) / kUnitsPerSecond, Seconds(WallClock::now() - wallFirst), 0.01);
}

// The renderer on a server of the test's own, which the test kills and starts again under it.
class AudioRendererOwnServerTest : public AudioRendererTest {
protected:
    void SetUp() override
    {
        // PULSE_SERVER must point at the private server before the base SetUp creates the
        // renderer, so the renderer connects there. The 1 passed to setenv replaces any earlier
        // value.
        ASSERT_TRUE(server_.Start()) << "pulseaudio did not start";
        setenv("PULSE_SERVER", server_.Address().c_str(), 1);
        AudioRendererTest::SetUp();
    }

    void TearDown() override
    {
        // The flag is set first so the stream loop exits at its next check. The base TearDown then
        // stops the filters, which releases a Deliver blocked in the renderer, and only then is
        // the stream joined.
        stop_ = true;
        AudioRendererTest::TearDown();
        if (stream_.valid()) stream_.get();
    }

    // A 1 kHz tone in 100 ms samples from stream time 0 on, as a decoder delivers it, until stopped.
    void StreamTone(double amplitude)
    {
        // One chunk is built once and reused, and each Deliver's start advances by 100 ms.
        stream_ = std::async(std::launch::async, [this, chunk = Tone(0.1, amplitude)] {
            for (REFERENCE_TIME start = 0; !stop_; start += 100 * kMs)
                if (source_->Deliver(std::span<const float>(chunk), start) != S_OK) break;
        });
    }

    PrivateSoundServer server_;
    std::atomic<bool> stop_{false};
    std::future<void> stream_;
};

TEST_F(AudioRendererOwnServerTest, RejoinsARestartedServerAtTheUsersVolumeAndPosition)
{
    constexpr double amplitude = 0.5;
    // The volume is set before playback, so the restarted connection must bring back -602, not the
    // default of 0.
    ASSERT_EQ(renderer_.As<IBasicAudio>()->put_Volume(-602), S_OK);
    Pause();
    Run();
    StreamTone(amplitude);
    std::this_thread::sleep_for(1s);

    server_.Kill();
    // While no server answers the clock goes on with the system's, never back.
    REFERENCE_TIME previous = StreamTimeNow();
    const REFERENCE_TIME killedAt = previous;
    const auto wallKilled = WallClock::now();
    ASSERT_TRUE(server_.Start()) << "pulseaudio did not start again";
    const auto restartedAt = WallClock::now();
    // The stream time is sampled every 5 ms for 100 ms after the restart. It must never go back,
    // and its advance since the kill must match the wall time since the kill within 0.3 s.
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(5ms);
        const REFERENCE_TIME now = StreamTimeNow();
        ASSERT_GE(now, previous);
        previous = now;
    }
    EXPECT_NEAR(double(previous - killedAt) / kUnitsPerSecond, Seconds(WallClock::now() - wallKilled), 0.3);

    MonitorRecorder recorder;
    ASSERT_TRUE(recorder.Start());
    const auto recordingFrom = WallClock::now();  // the recording began a little before
    std::this_thread::sleep_for(2500ms);
    const auto sound = recorder.Stop();
    const double streamSeconds = double(StreamTimeNow()) / kUnitsPerSecond;
    const double wallSeconds = Seconds(WallClock::now() - ranAt_);

    const auto audible = AudibleRange(sound, kRate, kChannels, 0.02);
    ASSERT_TRUE(audible) << "silent on the restarted server";
    // The delay is the time from the restart to the recording's start, plus the first audible
    // frame in seconds. For example, a recording started 0.1 s after the restart with sound from
    // frame 24000 gives 0.6 s.
    const double heardAfter = Seconds(recordingFrom - restartedAt) + double(audible->first) / kRate;
    std::cout << "heard again " << int(heardAfter * 1000) << " ms after the server came back\n";
    EXPECT_LT(heardAfter, 2.0);
    // At least half a second, 24000 frames, must be audible. The steady range then drops 0.1 s at
    // each end.
    ASSERT_GT(audible->end - audible->first, size_t(kRate / 2));
    const FrameRange steady{audible->first + kRate / 10, audible->end - kRate / 10};
    // A sine of amplitude a has an RMS of a/√2, so 0.5 gives about 0.354 at full volume. The -602
    // setting should bring the level down 6.02 dB, to about 0.177, within 0.5 dB.
    EXPECT_NEAR(20 * std::log10(Rms(sound, kChannels, 0, steady) / (amplitude / std::sqrt(2.0))), -6.02, 0.5);
    EXPECT_NEAR(ZeroCrossingRate(sound, kRate, kChannels, steady), 1000.0, 10.0);
    // The sound goes on at the position the film has reached, not where it was cut.
    EXPECT_NEAR(streamSeconds, wallSeconds, 0.3);
}

TEST_F(AudioRendererOwnServerTest, FollowsTheDefaultOutputWhenItChanges)
{
    Pause();
    Run();
    StreamTone(0.5);
    std::this_thread::sleep_for(500ms);

    // Each recorder listens to one sink's monitor, so one test can see the sound leave the first
    // sink and reach the new default.
    MonitorRecorder before, after("orbisk_other");
    ASSERT_TRUE(before.Start());
    ASSERT_TRUE(after.Start());
    ASSERT_TRUE(server_.Pactl({"set-default-sink", "orbisk_other"}));
    std::this_thread::sleep_for(1500ms);
    const auto onOther = after.Stop();
    const auto onFirst = before.Stop();
    EXPECT_TRUE(HearsTone(LateToneFrequency(onOther, kRate, kChannels, 0.02, kRate * 3 / 10), 1000));
    const size_t frames = onFirst.size() / kChannels;
    ASSERT_GT(frames, size_t(kRate / 2));
    // The last 0.3 s, 14400 frames, of the old sink must be nearly silent, and the same stretch of
    // the new one must carry the 1 kHz tone within 10%.
    EXPECT_LT(Rms(onFirst, kChannels, 0, {frames - kRate * 3 / 10, frames}), 0.01) << "still on the old output";
}

TEST(AudioRendererCreation, FailsWithinSecondsWhenNoServerAnswers)
{
    // The server path points at a socket that does not exist, and this test has no fixture, so no
    // server is running. The filter pointer is set to a non-null value beforehand, so the check
    // shows that a failed creation writes nullptr.
    setenv("PULSE_SERVER", "unix:/nonexistent/orbisk/native", 1);
    const auto start = WallClock::now();
    IBaseFilter* filter = reinterpret_cast<IBaseFilter*>(1);
    EXPECT_TRUE(FAILED(CreateAudioRenderer(&filter)));
    EXPECT_EQ(filter, nullptr);
    EXPECT_LT(Seconds(WallClock::now() - start), 3.0);
}

}  // namespace
