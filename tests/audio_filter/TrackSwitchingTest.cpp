// The DSP filter with stream switching: further input pins, IAMStreamSelect, blocked tracks.
#include "audio/DSFilter.h"
#include "audio/dspGraphTrackLanguages.h"
#include "engine/FilterLoader.h"
#include "filters/splitter/LavSplitterSettings.h"
#include "platform/dshow/GraphInterfaces.h"
#include "platform/dshow/sinks/NullRenderer.h"
#include "tests/audio_filter/AudioTypes.h"
#include "tests/dshow_base/TestFilters.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace {

// Each source fills its samples with its own byte, and the sink records the first byte, which
// tells which track a rendered sample came from.
constexpr uint8_t kFirstFill = 0x11;
constexpr uint8_t kSecondFill = 0x22;

// The two test tracks differ only in sample rate (44100 and 48000), so a forwarded or reported
// media type shows its track.
AM_MEDIA_TYPE TrackType(uint32_t rate) { return AudioType(AudioFormat{.rate = rate}); }

// A pinless stand-in for an AVI splitter that read `fileName`: its tracks are named by the side file.
class AviFileSource final : public TBCBaseFilter, public IFileSourceFilter {
public:
    // Reports CLSID_AviSplitter as its class, and its file name is fixed here. The side-file tests
    // expect names from the .mss next to this file.
    explicit AviFileSource(std::string fileName)
        : TBCBaseFilter(CLSID_AviSplitter, "AVI"), fileName_(std::move(fileName))
    {
    }
    // Adds IFileSourceFilter to what the base class answers, so the file name can be queried
    // through it.
    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        if (AnswerInterface<IFileSourceFilter>(this, riid, out)) return S_OK;
        return TBCBaseFilter::QueryInterface(riid, out);
    }
    ORBISK_FORWARD_REFCOUNT(TBCBaseFilter)
    int GetPinCount() override { return 0; }
    // With no pins this source never connects; it only sits in the graph to be found.
    TBCBasePin* GetPin(int) override { return nullptr; }
    // Loading is refused because the file name is fixed at construction.
    HRESULT Load(const std::string&, const AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    // Only the name is written; the media type out-parameter is left untouched.
    HRESULT GetCurFile(std::string* fileName, AM_MEDIA_TYPE*) override
    {
        *fileName = fileName_;
        return S_OK;
    }

private:
    const std::string fileName_;
};

struct Rendered {
    // First byte of the sample's data: kFirstFill or kSecondFill.
    uint8_t fill;
    uint32_t typeRate;  // rate of the media type the sample carries, 0 without one
};

// Two test sources into the filter's inputs, its output into a recording sink, in one graph.
class TrackSwitching : public testing::Test {
protected:
    // Stream switching is enabled before anything connects; the last test shows that without it
    // the filter has one input and no IAMStreamSelect. The graph runs without a reference clock.
    void SetUp() override
    {
        dsp->set_EnableStreamSwitching(1);
        ASSERT_EQ(CreateFilterGraph(graph.Put()), S_OK);
        graph->SetSyncSource(nullptr);
        graph->AddFilter(first.Get(), "first track");
        graph->AddFilter(second.Get(), "second track");
        graph->AddFilter(dsp.Get(), "DSP");
        graph->AddFilter(sink.Get(), "sink");
    }
    // Stops the graph before removing the four filters, so no streaming is under way while they
    // leave.
    void TearDown() override
    {
        graph.As<IMediaControl>()->Stop();
        for (IBaseFilter* filter :
             std::initializer_list<IBaseFilter*>{first.Get(), second.Get(), dsp.Get(), sink.Get()})
            graph->RemoveFilter(filter);
    }
    // The second track goes to pin 2, not pin 1: with two inputs connected, pins 0, 2 and 3 are
    // the inputs the tests check.
    void ConnectAll()
    {
        ASSERT_EQ(graph->ConnectDirect(first->Output(), dsp->GetPin(0), nullptr), S_OK);
        ASSERT_EQ(graph->ConnectDirect(dsp->OutputPin(), Input(sink.Get()).Get(), nullptr), S_OK);
        ASSERT_EQ(graph->ConnectDirect(second->Output(), dsp->GetPin(2), nullptr), S_OK);
    }
    // Returns an empty pointer if the filter has no pin named "In".
    static ComPtr<IPin> Input(IBaseFilter* filter)
    {
        ComPtr<IPin> pin;
        filter->FindPin("In", pin.Put());
        return pin;
    }
    // Swaps the list out under the lock, so each call returns only the samples rendered since the
    // previous call.
    std::vector<Rendered> TakeRendered()
    {
        std::lock_guard lock(renderedLock);
        return std::exchange(rendered, {});
    }

    ComPtr<TestSource> first = MakeCom<TestSource>(std::vector<AM_MEDIA_TYPE>{TrackType(44100)});
    ComPtr<TestSource> second = MakeCom<TestSource>(std::vector<AM_MEDIA_TYPE>{TrackType(48000)});
    ComPtr<TDCDSPFilter> dsp = MakeCom<TDCDSPFilter>();
    std::mutex renderedLock;
    std::vector<Rendered> rendered;
    // The callback runs as samples are rendered, possibly on another thread, hence the lock. It
    // records the sample's first byte and the rate of any media type attached to that sample, or 0
    // when none is attached.
    ComPtr<TNullRenderer> sink = TNullRenderer::ForAudio([this](IMediaSample* sample, bool) {
        uint8_t* data = nullptr;
        sample->GetPointer(&data);
        AM_MEDIA_TYPE type;
        // A sample carries a media type only when the type changes, which marks the first sample
        // after a switch.
        const bool typed = sample->GetMediaType(&type) == S_OK;
        const auto* wave = typed ? type.FormatAs<WAVEFORMATEX>() : nullptr;
        std::lock_guard lock(renderedLock);
        rendered.push_back({data[0], wave ? wave->nSamplesPerSec : 0});
    });
    ComPtr<IFilterGraph2> graph;
};

// Connecting two inputs adds a third free one, so four pins in all. Only connected inputs count as
// streams, so Count gives 2.
TEST_F(TrackSwitching, TwoConnectedInputsLeaveAThirdFreeAndCountTwo)
{
    ConnectAll();
    ASSERT_EQ(dsp->GetPinCount(), 4);
    EXPECT_TRUE(dsp->GetPin(0)->IsConnected());
    EXPECT_TRUE(dsp->GetPin(2)->IsConnected());
    EXPECT_FALSE(dsp->GetPin(3)->IsConnected());
    const auto select = ComPtr<TDCDSPFilter>(dsp).As<IAMStreamSelect>();
    ASSERT_TRUE(select);
    uint32_t count = 0;
    ASSERT_EQ(select->Count(&count), S_OK);
    EXPECT_EQ(count, 2u);
}

// Index 0, the active track, is enabled and exclusive, and index 1 is connected but idle. Index 2
// is the free pin: it is still reported, with no media type. Indexes 3 and -1 lie outside and give
// S_FALSE. Every stream is in group 1, with LCID 0 since no source supplies languages here.
TEST_F(TrackSwitching, InfoReportsNamesFlagsGroupAndLanguage)
{
    ConnectAll();
    struct Case {
        int32_t index;
        HRESULT result;
        uint32_t flags;
        uint32_t rate;  // of the reported type, 0 for none
        const char* name;
    };
    const Case cases[] = {
        {0, S_OK, AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE, 44100, "Audio Track 1"},
        {1, S_OK, 0, 48000, "Audio Track 2"},
        {2, S_OK, 0, 0, "Audio Track 3"},
        {3, S_FALSE, 0, 0, ""},
        {-1, S_FALSE, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        AM_MEDIA_TYPE type;
        // Preset to 99 so each field is shown to be written by Info.
        uint32_t flags = 99, lcid = 99, group = 99;
        std::string name;
        // Preset to a non-null pointer so the test shows Info clears both object outputs.
        IUnknown* object = graph.Get();
        IUnknown* unk = graph.Get();
        ASSERT_EQ(dsp->Info(c.index, &type, &flags, &lcid, &group, &name, &object, &unk), c.result);
        if (c.result != S_OK) continue;
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(group, 1u);
        EXPECT_EQ(lcid, 0u);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(unk, nullptr);
        const auto* wave = type.FormatAs<WAVEFORMATEX>();
        EXPECT_EQ(wave ? wave->nSamplesPerSec : 0, c.rate);
    }
}

// Connected inputs take their track's name in stream order, so pin 2 is "Audio Track 2", and the
// free pin keeps "Input".
TEST_F(TrackSwitching, ConnectedPinsAreNamedAfterTheirTracks)
{
    ConnectAll();
    const std::pair<int, const char*> cases[] = {{0, "Audio Track 1"}, {2, "Audio Track 2"}, {3, "Input"}};
    for (const auto& [position, name] : cases) {
        PIN_INFO info;
        ASSERT_EQ(dsp->GetPin(position)->QueryPinInfo(&info), S_OK);
        EXPECT_EQ(info.achName, name) << position;
    }
}

// While running, only the active track delivers; the idle track's push fails with E_FAIL. Enabling
// the active track or the free pin gives S_FALSE. A zero flag or ENABLEALL gives E_NOTIMPL.
// Enabling track 1 switches without stopping the filter, after which the first track is blocked
// instead.
TEST_F(TrackSwitching, EnablingTheActiveTrackChangesNothingAndTheOtherSwitches)
{
    ConnectAll();
    const auto control = graph.As<IMediaControl>();
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    EXPECT_EQ(first->Push({.fill = kFirstFill}), S_OK);
    EXPECT_EQ(second->Push({.fill = kSecondFill}), E_FAIL);

    EXPECT_EQ(dsp->Enable(0, AMSTREAMSELECTENABLE_ENABLE), S_FALSE);
    EXPECT_EQ(dsp->Enable(1, 0), E_NOTIMPL);
    EXPECT_EQ(dsp->Enable(1, AMSTREAMSELECTENABLE_ENABLEALL), E_NOTIMPL);
    EXPECT_EQ(dsp->Enable(2, AMSTREAMSELECTENABLE_ENABLE), S_FALSE);  // the free pin
    EXPECT_EQ(dsp->State(), State_Running);
    // The second sample of the first track gets times from 10 to 20 ms.
    EXPECT_EQ(first->Push({.start = 10 * kMs, .stop = 20 * kMs, .fill = kFirstFill}), S_OK);
    std::vector<Rendered> before = TakeRendered();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0].fill, kFirstFill);
    EXPECT_EQ(before[1].fill, kFirstFill);
    // Only a switch attaches a type, so this second sample of the unchanged track carries none.
    EXPECT_EQ(before[1].typeRate, 0u);

    ASSERT_EQ(dsp->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    EXPECT_EQ(dsp->State(), State_Running);
    EXPECT_EQ(first->Push({.fill = kFirstFill}), E_FAIL);
    EXPECT_EQ(second->Push({.fill = kSecondFill}), S_OK);
    EXPECT_EQ(second->Push({.start = 10 * kMs, .stop = 20 * kMs, .fill = kSecondFill}), S_OK);
    const std::vector<Rendered> after = TakeRendered();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].fill, kSecondFill);
    EXPECT_EQ(after[0].typeRate, 48000u);  // the new track's type on the first sample
    EXPECT_EQ(after[1].fill, kSecondFill);
    EXPECT_EQ(after[1].typeRate, 0u);
    uint32_t flags = 0;
    // Info accepts null for every output it is not asked for.
    dsp->Info(1, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(flags, AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE);
}

// With the interface option, IAMStreamSelect is answered only once two inputs are connected: not
// with none, and not with one.
TEST_F(TrackSwitching, WithTheInterfaceOptionStreamSelectionNeedsTwoConnectedInputs)
{
    dsp->set_EnableStreamSwitchingInterface(1);
    const auto filter = ComPtr<TDCDSPFilter>(dsp);
    EXPECT_FALSE(filter.As<IAMStreamSelect>());
    ASSERT_EQ(graph->ConnectDirect(first->Output(), dsp->GetPin(0), nullptr), S_OK);
    EXPECT_FALSE(filter.As<IAMStreamSelect>());
    ASSERT_EQ(graph->ConnectDirect(second->Output(), dsp->GetPin(2), nullptr), S_OK);
    EXPECT_TRUE(filter.As<IAMStreamSelect>());
}

// The splitter's languages name the tracks and supply LCIDs, and the splitter's default track, the
// second one, is made active as the inputs connect.
TEST_F(TrackSwitching, TheSplittersLanguagesNameTracksAndItsDefaultTrackBecomesActive)
{
    ComPtr<IBaseFilter> splitter;
    ASSERT_EQ(LoadFilterFromFile(std::string(ORBISK_FILTERS_DIR) + "LAVSplitter.ax", CLSID_LAVSplitterSource, splitter),
              S_OK);
    graph->AddFilter(splitter.Get(), "LAV source");
    const std::string file = std::string(std::getenv("ORBISK_FIXTURES")) + "/tracks.mkv";
    ASSERT_EQ(splitter.As<IFileSourceFilter>()->Load(file, nullptr), S_OK);
    ConnectAll();

    const std::tuple<int32_t, uint32_t, uint32_t, const char*> cases[] = {
        {0, 0u, 0x19u, "Russian [Русский]"},
        {1, AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE, 0x09u, "English"},
    };
    for (const auto& [index, expectedFlags, expectedLcid, expectedName] : cases) {
        SCOPED_TRACE(index);
        uint32_t flags = 99, lcid = 99;
        std::string name;
        ASSERT_EQ(dsp->Info(index, nullptr, &flags, &lcid, nullptr, &name, nullptr, nullptr), S_OK);
        EXPECT_EQ(flags, expectedFlags);
        EXPECT_EQ(lcid, expectedLcid);
        EXPECT_EQ(name, expectedName);
    }
    PIN_INFO info;
    // Pin 2 carries the second track, so it takes that track's language name instead of "Audio
    // Track 2".
    dsp->GetPin(2)->QueryPinInfo(&info);
    EXPECT_EQ(info.achName, "English");
    graph->RemoveFilter(splitter.Get());
}

TEST_F(TrackSwitching, TheSideFilesDefaultTrackBecomesActiveOnConnection)
{
    QTemporaryDir folder;
    const std::string movie = folder.filePath("movie.avi").toStdString();
    // The temporary stream closes at the end of the statement, so the side file is complete before
    // ConnectAll reads it.
    std::ofstream(folder.filePath("movie.mss").toStdString()) << "[MSS]\nAudio_def=2\nAudio_1=0x19\nAudio_2=0x09\n";
    const auto avi = MakeCom<AviFileSource>(movie);
    graph->AddFilter(avi.Get(), "AVI");
    ConnectAll();

    const std::tuple<int32_t, uint32_t, const char*> cases[] = {
        {0, 0u, "Russian"},
        {1, AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE, "English"},
    };
    for (const auto& [index, expectedFlags, expectedName] : cases) {
        SCOPED_TRACE(index);
        uint32_t flags = 99;
        std::string name;
        ASSERT_EQ(dsp->Info(index, nullptr, &flags, nullptr, nullptr, &name, nullptr, nullptr), S_OK);
        EXPECT_EQ(flags, expectedFlags);
        EXPECT_EQ(name, expectedName);
    }
    graph->RemoveFilter(avi.Get());
}

// Audio_def=3 names a track whose pin connects only after ConnectAll; once pin 3 connects, that
// third track becomes the active one and the other two are idle.
TEST_F(TrackSwitching, ADefaultThirdTrackBecomesActiveWhenItsPinConnects)
{
    QTemporaryDir folder;
    const std::string movie = folder.filePath("movie.avi").toStdString();
    std::ofstream(folder.filePath("movie.mss").toStdString())
        << "[MSS]\nAudio_def=3\nAudio_1=0x19\nAudio_2=0x09\nAudio_3=0x07\n";
    const auto avi = MakeCom<AviFileSource>(movie);
    const auto third = MakeCom<TestSource>(std::vector<AM_MEDIA_TYPE>{TrackType(32000)});
    graph->AddFilter(avi.Get(), "AVI");
    graph->AddFilter(third.Get(), "third track");
    ConnectAll();
    // Pin 3 is the free input that ConnectAll leaves behind.
    ASSERT_EQ(graph->ConnectDirect(third->Output(), dsp->GetPin(3), nullptr), S_OK);

    for (int32_t index = 0; index < 3; ++index) {
        uint32_t flags = 99;
        ASSERT_EQ(dsp->Info(index, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(flags, index == 2 ? AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE : 0u) << index;
    }
    graph->RemoveFilter(third.Get());
    graph->RemoveFilter(avi.Get());
}

// With the stop option, the idle second track's push fails and its source is stopped, while the
// first source keeps running and delivering.
TEST_F(TrackSwitching, ABlockedTrackThatKeepsSendingIsStoppedWhenAsked)
{
    dsp->set_ForceStreamSwitchingStopFilter(1);
    ConnectAll();
    ASSERT_TRUE(SUCCEEDED(graph.As<IMediaControl>()->Run()));
    EXPECT_EQ(second->Push({.fill = kSecondFill}), E_FAIL);
    EXPECT_EQ(second->State(), State_Stopped);
    EXPECT_EQ(first->State(), State_Running);
    EXPECT_EQ(first->Push({.fill = kFirstFill}), S_OK);
}

// With the disconnect option, switching reconnects the output with the new track's 48000 type
// while both inputs stay connected, and only the second track then delivers.
TEST_F(TrackSwitching, WithForcedReconnectionTheOutputTakesTheNewTracksType)
{
    dsp->set_ForceStreamSwitchingDisconnect(1);
    ConnectAll();
    ASSERT_EQ(dsp->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    AM_MEDIA_TYPE type;
    ASSERT_EQ(dsp->OutputPin()->ConnectionMediaType(&type), S_OK);
    EXPECT_EQ(type, TrackType(48000));
    EXPECT_TRUE(dsp->GetPin(0)->IsConnected());
    EXPECT_TRUE(dsp->GetPin(2)->IsConnected());
    ASSERT_TRUE(SUCCEEDED(graph.As<IMediaControl>()->Run()));
    EXPECT_EQ(second->Push({.fill = kSecondFill}), S_OK);
    const std::vector<Rendered> after = TakeRendered();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].fill, kSecondFill);
}

// Without stream switching the filter has two pins and answers no IAMStreamSelect, either through
// As or QueryInterface, which also nulls the pointer. Info gives S_FALSE, yet the input is still
// named "Audio Track 1".
TEST(TrackSwitchingOff, NoStreamSelectionAndOneInputPin)
{
    const auto dsp = MakeCom<TDCDSPFilter>();
    const auto source = MakeCom<TestSource>(std::vector<AM_MEDIA_TYPE>{TrackType(44100)});
    Unplug unplug({source->Output()});
    ASSERT_EQ(ConnectTo(source->Output(), dsp.Get()), S_OK);
    EXPECT_EQ(dsp->GetPinCount(), 2);
    EXPECT_FALSE(ComPtr<TDCDSPFilter>(dsp).As<IAMStreamSelect>());
    IUnknown* select = nullptr;
    EXPECT_EQ(dsp->QueryInterface(IAMStreamSelect::iid, reinterpret_cast<void**>(&select)), E_NOINTERFACE);
    EXPECT_EQ(select, nullptr);
    EXPECT_EQ(dsp->Info(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), S_FALSE);
    PIN_INFO info;
    dsp->GetPin(0)->QueryPinInfo(&info);
    EXPECT_EQ(info.achName, "Audio Track 1");
}

}  // namespace
