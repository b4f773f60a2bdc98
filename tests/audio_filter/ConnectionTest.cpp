// The DSP filter between pins: negotiation, buffer size, refused peers, graph registration.
#include "audio/DSFilter.h"
#include "audio/dspGraphRegistry.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "tests/audio_filter/AudioTypes.h"
#include "tests/audio_filter/EngineChain.h"
#include "tests/dshow_base/EventGraph.h"
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The default AudioFormat is 16-bit stereo PCM at 44100 Hz. It is both the only type the source
// offers and the value the output types are compared against.
AM_MEDIA_TYPE Stereo16() { return AudioType(AudioFormat{}); }

// Holds a source offering one type, two DSP filters and an audio null renderer. Nothing is
// connected until a test connects it.
class Connections : public testing::Test {
protected:
    // Disconnects every output pin a test may have connected, so the connections are undone before
    // the members are released. Pins that were never connected are passed as well.
    void TearDown() override { Unplug({source->Output(), dsp->OutputPin(), second->OutputPin()}); }

    ComPtr<TestSource> source = MakeCom<TestSource>(std::vector<AM_MEDIA_TYPE>{Stereo16()});
    ComPtr<TDCDSPFilter> dsp = MakeCom<TDCDSPFilter>();
    ComPtr<TDCDSPFilter> second = MakeCom<TDCDSPFilter>();
    ComPtr<TNullRenderer> renderer = TNullRenderer::ForAudio();
};

// GetMediaType checks the pointer first and then refuses while the input is unconnected. After the
// input connects it offers exactly one type: position 0 is the input's own type, and position 1
// ends the list.
TEST_F(Connections, TheOutputOffersExactlyTheInputType)
{
    AM_MEDIA_TYPE type;
    EXPECT_EQ(dsp->GetMediaType(0, nullptr), E_POINTER);
    EXPECT_EQ(dsp->GetMediaType(0, &type), E_UNEXPECTED);
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    EXPECT_EQ(dsp->GetMediaType(-1, &type), E_INVALIDARG);
    EXPECT_EQ(dsp->GetMediaType(1, &type), VFW_S_NO_MORE_ITEMS);
    ASSERT_EQ(dsp->GetMediaType(0, &type), S_OK);
    EXPECT_EQ(type, Stereo16());
    ASSERT_EQ(ConnectTo(dsp->OutputPin(), renderer.Get()), S_OK);
    AM_MEDIA_TYPE connected;
    dsp->OutputPin()->ConnectionMediaType(&connected);
    EXPECT_EQ(connected, Stereo16());
}

// Before the input connects there is no format to size a buffer from, hence E_UNEXPECTED.
// Afterwards one buffer holds 352800 frames (8 s at 44100 Hz) of 2 bytes times 2 channels: 2 * 2 *
// 352800 = 1411200 bytes.
TEST_F(Connections, OneBufferOfEightSecondsAt44100)
{
    const auto allocator = MakeCom<TBCMemAllocator>();
    ALLOCATOR_PROPERTIES request;
    EXPECT_EQ(dsp->DecideBufferSize(allocator.Get(), &request), E_UNEXPECTED);
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    ASSERT_EQ(dsp->DecideBufferSize(allocator.Get(), &request), S_OK);
    ALLOCATOR_PROPERTIES actual;
    allocator->GetProperties(&actual);
    EXPECT_EQ(actual.cBuffers, 1);
    EXPECT_EQ(actual.cbBuffer, 2 * 2 * 352800);
}

// A DSP filter cannot sit directly downstream of another one. CheckConnect on the first filter's
// output refuses the second instance's input pin with E_FAIL.
TEST_F(Connections, ASecondInstanceDownstreamIsRefused)
{
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    EXPECT_NE(ConnectTo(dsp->OutputPin(), second.Get()), S_OK);
    ComPtr<IPin> secondInput;
    second->FindPin("In", secondInput.Put());
    EXPECT_EQ(dsp->CheckConnect(PINDIR_OUTPUT, secondInput.Get()), E_FAIL);
}

// Without the limit flag, the second instance accepts the first one's output. Once the flag is
// set, it refuses that pin but still accepts the source's output, so only another DSP instance
// upstream is turned away.
TEST_F(Connections, WithTheInstanceLimitAnInstanceUpstreamIsRefused)
{
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    EXPECT_EQ(second->CheckConnect(PINDIR_INPUT, dsp->OutputPin()), S_OK);
    second->set_EnableStreamLimitInstance(1);
    EXPECT_EQ(second->CheckConnect(PINDIR_INPUT, dsp->OutputPin()), E_FAIL);
    EXPECT_EQ(second->CheckConnect(PINDIR_INPUT, source->Output()), S_OK);
}

// source → filter → a sink counting what reaches it, running without a clock.
class Streaming : public Connections {
protected:
    // Replaces the fixture's renderer with one that counts sync points and counts samples whose
    // first byte is still kFill. The renderer is added to the graph before connecting. The filters
    // are paused and then run, downstream first, in Chain's order.
    void SetUp() override
    {
        renderer = MakeCom<TNullRenderer>(MEDIATYPE_Audio, std::vector<GUID>{MEDIASUBTYPE_PCM},
                                          [this](IMediaSample* sample, bool) {
                                              uint8_t* data = nullptr;
                                              sample->GetPointer(&data);
                                              if (sample->IsSyncPoint() == S_OK) ++rendered;
                                              // A first byte still equal to kFill shows the filter
                                              // passed the data on unchanged while its chain is
                                              // empty.
                                              if (data[0] == kFill) ++untouched;
                                          });
        graph->AddFilter(renderer.Get(), "renderer");
        ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
        ASSERT_EQ(ConnectTo(dsp->OutputPin(), renderer.Get()), S_OK);
        for (IBaseFilter* filter : Chain()) ASSERT_EQ(filter->Pause(), S_OK);
        for (IBaseFilter* filter : Chain()) ASSERT_EQ(filter->Run(0), S_OK);
    }
    // Stops the filters in the same downstream-first order and removes the renderer from the
    // graph. Only then does the base fixture disconnect the pins.
    void TearDown() override
    {
        for (IBaseFilter* filter : Chain()) filter->Stop();
        graph->RemoveFilter(renderer.Get());
        Connections::TearDown();
    }
    std::vector<IBaseFilter*> Chain() { return {renderer.Get(), dsp.Get(), source.Get()}; }

    // Pushes `count` samples that are not sync points; true when every one was taken.
    bool Push(int count)
    {
        for (int i = 0; i < count; ++i) {
            SampleSpec sampleSpec;
            // Each sample covers 10 ms, so sample i spans [i*10, i*10+10) ms; for example, i = 2
            // spans 20 to 30 ms. Sync stays false so that sync points counted at the renderer must
            // come from the filter.
            sampleSpec.start = i * 10 * kMs;
            sampleSpec.stop = sampleSpec.start + 10 * kMs;
            sampleSpec.sync = false;
            sampleSpec.fill = kFill;
            if (source->Push(sampleSpec) != S_OK) return false;
        }
        return true;
    }
    // Polls every millisecond until count sync points have arrived or kPatience runs out. It
    // returns in either case, so the caller's EXPECT reports any shortfall.
    void WaitForRendered(int count)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (rendered < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    static constexpr uint8_t kFill = 0x5A;
    ComPtr<EventGraph> graph = MakeCom<EventGraph>();
    std::atomic<int> rendered{0};   // sync points
    std::atomic<int> untouched{0};  // data as the source sent it
};

TEST_F(Streaming, SamplesReachTheRendererAsSyncPoints)
{
    ASSERT_TRUE(Push(3));
    WaitForRendered(3);
    EXPECT_EQ(rendered, 3);
    EXPECT_EQ(untouched, 3);
}

// The engine's controls edit the chain and its effects while the streaming thread processes.
TEST_F(Streaming, ChainEditsWhileStreaming)
{
    // Builds the chain the playback engine uses, then edits it from a second thread while 200
    // samples stream through the filter.
    EngineChain::Build(dsp.Get());
    std::atomic<bool> done{false};
    std::thread editor([&] {
        // Indices cycle past the chain's end, and kinds cycle through 0 to 21, including kinds
        // that have no effect. Deleting entry 0 whenever the count exceeds 6 keeps the chain
        // short.
        for (int round = 0; !done; ++round) {
            dsp->set_AddFilter(round % 4, TDCFilterType(round % 22));
            dsp->set_EnableFilter(round % 5, round & 1);
            int32_t count = 0;
            dsp->get_FilterCount(&count);
            if (count > 6) dsp->set_DeleteFilter(0);
            if (round % 7 == 0) dsp->set_MoveFilter(0, count - 1);
        }
    });
    // done is set only after every push has returned, and the thread is joined before checking.
    // This keeps the editing running across the whole stream.
    const bool pushed = Push(200);
    done = true;
    editor.join();
    EXPECT_TRUE(pushed);
    WaitForRendered(200);
    EXPECT_EQ(rendered, 200);
}

// While the option is on, the registered name starts with "FilterGraph " and contains " pid ".
// Turning the option off unregisters the graph, and get_EnableROT then reads false.
TEST_F(Connections, TheGraphIsRegisteredWhileTheOptionIsOn)
{
    const auto graph = MakeCom<EventGraph>();
    graph->AddFilter(dsp.Get(), "DSP");
    EXPECT_EQ(dsp->RegisteredGraphName(), "");
    dsp->set_EnableROT(1);
    const std::string name = dsp->RegisteredGraphName();
    EXPECT_EQ(name.rfind("FilterGraph ", 0), 0u) << name;
    EXPECT_NE(name.find(" pid "), std::string::npos) << name;
    dsp->set_EnableROT(0);
    EXPECT_EQ(dsp->RegisteredGraphName(), "");
    int32_t enabled = 1;
    dsp->get_EnableROT(&enabled);
    EXPECT_EQ(enabled, kDCFalse);

    // On while outside a graph: registered when the output connects inside one.
    dsp->set_EnableROT(1);
    // Removing the filter from its graph unregisters it even with the option on. After it is
    // re-added, connecting both of its pins registers it again, and a second removal unregisters
    // it.
    graph->RemoveFilter(dsp.Get());
    EXPECT_EQ(dsp->RegisteredGraphName(), "");
    graph->AddFilter(dsp.Get(), "DSP");
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    ASSERT_EQ(ConnectTo(dsp->OutputPin(), renderer.Get()), S_OK);
    EXPECT_NE(dsp->RegisteredGraphName(), "");
    graph->RemoveFilter(dsp.Get());
    EXPECT_EQ(dsp->RegisteredGraphName(), "");
}

}  // namespace
