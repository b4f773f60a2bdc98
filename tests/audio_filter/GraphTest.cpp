// A WAVE file through splitter → audio decoder → TDCDSPFilter → an audio sink, to the end.
#include "audio/DSFilter.h"
#include "engine/FilterLoader.h"
#include "filters/audio/LavAudioSettings.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "platform/dshow/ControlInterfaces.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "tests/audio_filter/EngineChain.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

// Joins the fixture folder taken from the environment with the file name.
std::string Fixture(const std::string& name) { return std::string(std::getenv("ORBISK_FIXTURES")) + "/" + name; }

// Looks a pin up by id. The pointer stays empty when FindPin finds nothing.
ComPtr<IPin> PinOf(IBaseFilter* filter, const std::string& id)
{
    ComPtr<IPin> pin;
    filter->FindPin(id, pin.Put());
    return pin;
}

class WaveThroughTheFilter : public testing::TestWithParam<const char*> {};

// The sink counts samples, bytes and samples not marked as sync points. The DSP filter carries the
// engine's chain with every effect disabled.
TEST_P(WaveThroughTheFilter, PlaysToTheEnd)
{
    std::atomic<int> samples{0}, unsynced{0};
    std::atomic<int64_t> bytes{0};
    const auto sink = TNullRenderer::ForAudio([&](IMediaSample* sample, bool) {
        ++samples;
        bytes += sample->GetActualDataLength();
        if (sample->IsSyncPoint() != S_OK) ++unsynced;
    });
    const auto dsp = MakeCom<TDCDSPFilter>();
    EngineChain::Build(dsp.Get());

    ComPtr<IFilterGraph2> graph;
    ASSERT_EQ(CreateFilterGraph(graph.Put()), S_OK);
    ComPtr<IBaseFilter> splitter, decoder;
    // The splitter and decoder are loaded from filter files in the build's filter folder. The
    // splitter opens the fixture before the pins are connected.
    const std::string filters = ORBISK_FILTERS_DIR;
    ASSERT_EQ(LoadFilterFromFile(filters + "LAVSplitter.ax", CLSID_LAVSplitterSource, splitter), S_OK);
    ASSERT_EQ(LoadFilterFromFile(filters + "LAVAudio.ax", CLSID_LAVAudio, decoder), S_OK);
    graph->AddFilter(splitter.Get(), "LAV source");
    ASSERT_EQ(splitter.As<IFileSourceFilter>()->Load(Fixture(GetParam()), nullptr), S_OK);
    graph->AddFilter(decoder.Get(), "LAV Audio decoder");
    graph->AddFilter(dsp.Get(), "DSP");
    graph->AddFilter(sink.Get(), "Audio renderer");
    ASSERT_EQ(graph->Connect(PinOf(splitter.Get(), "Audio").Get(), PinOf(decoder.Get(), "In").Get()), S_OK);
    ASSERT_EQ(graph->Connect(PinOf(decoder.Get(), "Out").Get(), PinOf(dsp.Get(), "In").Get()), S_OK);
    ASSERT_EQ(graph->Connect(PinOf(dsp.Get(), "Out").Get(), PinOf(sink.Get(), "In").Get()), S_OK);
    // With no reference clock, the sink renders each sample as soon as it arrives, so the file
    // plays at decoding speed.
    graph->SetSyncSource(nullptr);  // as fast as it decodes

    const auto control = graph.As<IMediaControl>();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    int32_t code = 0;
    // Waits up to 30 seconds for the graph to finish. EC_COMPLETE means the stream reached its end
    // rather than stopping early.
    ASSERT_EQ(graph.As<IMediaEventEx>()->WaitForCompletion(30'000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    control->Stop();

    EXPECT_GT(samples, 0);
    EXPECT_GT(bytes, 0);
    // Every sample that leaves the DSP filter must be a sync point, whatever the decoder marked.
    EXPECT_EQ(unsynced, 0);
    // Removes the filters from the sink back to the source.
    for (IBaseFilter* filter :
         std::initializer_list<IBaseFilter*>{sink.Get(), dsp.Get(), decoder.Get(), splitter.Get()})
        graph->RemoveFilter(filter);
}

// Each case is a WAVE file in another sample format, two of them extensible. Test names may hold
// only letters, digits and underscores, so every other character becomes '_': "pcm_s16.wav"
// becomes "pcm_s16_wav".
INSTANTIATE_TEST_SUITE_P(Fixtures, WaveThroughTheFilter,
                         testing::Values("pcm_u8.wav", "pcm_s16.wav", "pcm_s24.wav", "pcm_s32.wav", "pcm_f32.wav",
                                         "pcm_f32_extensible.wav", "pcm_s16_extensible.wav"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
