// Sound for real: a tone through the whole graph to the test sound server, recorded from its null
// sink's monitor.
#include "engine/PlaybackGraph.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/audio/AudioRenderer.h"
#include "tests/audio_out/MonitorRecorder.h"
#include "tests/audio_out/SignalMeasures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The 1 kHz tone (amplitude 0.5, 3 s) from its file to `renderer`, on the renderer's clock.
void BuildToneGraph(const ComPtr<IBaseFilter>& renderer, PlaybackGraph* g)
{
    PlaybackGraphOptions options;
    options.audioRenderer = renderer;
    // Names the renderer's input pin that the graph connects to.
    options.audioRendererPin = "Audio Input pin (rendered)";
    std::string error;
    // A failing ASSERT here leaves only this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test.
    ASSERT_TRUE(PlaybackGraph::Build(ORBISK_FILTERS_DIR, std::string(std::getenv("ORBISK_FIXTURES")) + "/tone_1khz.wav",
                                     options, g, &error))
        << error;
    g->graph->SetDefaultSyncSource();
}

struct VolumeCase {
    // A value of 0 leaves the level unchanged, and -602 means -6.02 dB.
    int32_t volume;    // hundredths of a decibel
    double amplitude;  // of the fixture's 0.5 tone after the volume
};

class SoundThroughGraph : public testing::TestWithParam<VolumeCase> {};

TEST_P(SoundThroughGraph, ToneArrivesAtItsLevel)
{
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(CreateAudioRenderer(renderer.Put()), S_OK);
    // The volume is set on the renderer before it joins any graph.
    ASSERT_EQ(renderer.As<IBasicAudio>()->put_Volume(GetParam().volume), S_OK);

    PlaybackGraph g;
    ASSERT_NO_FATAL_FAILURE(BuildToneGraph(renderer, &g));

    MonitorRecorder recorder;
    // Recording starts before Run so that the beginning of the tone is captured.
    ASSERT_TRUE(recorder.Start());
    ASSERT_TRUE(SUCCEEDED(g.Control()->Run()));
    int32_t code = 0;
    ASSERT_EQ(g.Events()->WaitForCompletion(15'000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    const std::vector<float> sound = recorder.Stop();
    g.Control()->Stop();

    // The audible span is where the recording rises above 0.02. Its length should be the fixture's
    // 3 seconds, within 0.15 s.
    const auto audible = AudibleRange(sound, MonitorRecorder::kRate, MonitorRecorder::kChannels, 0.02);
    ASSERT_TRUE(audible);
    const double seconds = double(audible->end - audible->first) / MonitorRecorder::kRate;
    EXPECT_NEAR(seconds, 3.0, 0.15);
    // The middle second, away from the edges.
    const size_t middle = (audible->first + audible->end) / 2;
    // One second centred between the edges of the audible span, half a second of frames on each
    // side.
    const FrameRange steady{middle - MonitorRecorder::kRate / 2, middle + MonitorRecorder::kRate / 2};
    // A sine's RMS is its amplitude over the square root of 2: 0.5 gives about 0.354 and 0.25
    // about 0.177. The measured value must be within 3% of this.
    const double expectedRms = GetParam().amplitude / std::sqrt(2.0);
    EXPECT_NEAR(Rms(sound, MonitorRecorder::kChannels, 0, steady) / expectedRms, 1.0, 0.03);
    // A 1 kHz tone crosses zero upward 1000 times a second.
    EXPECT_NEAR(ZeroCrossingRate(sound, MonitorRecorder::kRate, MonitorRecorder::kChannels, steady), 1000, 5);
}

// -602 hundredths of a decibel halve the amplitude.
INSTANTIATE_TEST_SUITE_P(Volumes, SoundThroughGraph, testing::Values(VolumeCase{0, 0.5}, VolumeCase{-602, 0.25}));

// The engine keeps its sound renderer for the life of the process; each medium's graph takes it over,
// whatever the sound's format.
TEST(SoundRenderer, JoinsEachNextGraph)
{
    ComPtr<IBaseFilter> renderer;
    // One renderer object is reused: each loop pass builds a new graph around it, and that graph
    // is destroyed at the end of the pass.
    ASSERT_EQ(CreateAudioRenderer(renderer.Put()), S_OK);
    PlaybackGraphOptions options;
    options.audioRenderer = renderer;
    options.audioRendererPin = "Audio Input pin (rendered)";
    for (const char* medium : {"tone_1khz.wav", "audio.mp3", "pcm_s16.wav"}) {
        PlaybackGraph g;
        std::string error;
        ASSERT_TRUE(PlaybackGraph::Build(ORBISK_FILTERS_DIR, std::string(std::getenv("ORBISK_FIXTURES")) + "/" + medium,
                                         options, &g, &error))
            << medium << ": " << error;
        g.graph->SetDefaultSyncSource();
        ASSERT_TRUE(SUCCEEDED(g.Control()->Run()));
        // The test passes as long as each graph builds and starts running; nothing is measured.
        std::this_thread::sleep_for(300ms);
        g.Control()->Stop();
    }
}

TEST(SoundClock, AdvancesAtTheRealRateWhilePlaying)
{
    ComPtr<IBaseFilter> renderer;
    ASSERT_EQ(CreateAudioRenderer(renderer.Put()), S_OK);
    PlaybackGraph g;
    ASSERT_NO_FATAL_FAILURE(BuildToneGraph(renderer, &g));
    const auto clock = renderer.As<IReferenceClock>();
    ASSERT_TRUE(clock);

    ASSERT_TRUE(SUCCEEDED(g.Control()->Run()));
    // Waits so that playback is running before the clock is sampled.
    std::this_thread::sleep_for(300ms);
    REFERENCE_TIME first = 0, last = 0;
    clock->GetTime(&first);
    const auto wallFirst = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(2s);
    clock->GetTime(&last);
    const auto wall = std::chrono::steady_clock::now() - wallFirst;
    g.Control()->Stop();

    // Both sides are in 100 ns units: the clock's REFERENCE_TIME and wall nanoseconds divided by
    // 100. Two seconds is 20,000,000 on each side, so the ratio should be 1 within 1%.
    const double ratio =
        double(last - first) / double(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count() / 100);
    EXPECT_NEAR(ratio, 1.0, 0.01);
}

}  // namespace

int main(int argc, char** argv)
{
    // The application object must exist before any test pumps or posts events.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
