// The module's entry, loading, the stream table, track information and settings.
#include "Fixtures.h"
#include "SplitterBench.h"
#include "tests/support/StallingServer.h"
#include "filters/common/CodecFormat.h"

#include <gtest/gtest.h>

#include <future>
#include <iostream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/codec_desc.h>
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Returns the first media type the pin offers, or an empty type if the pin is missing or offers
// none.
AM_MEDIA_TYPE PinType(IBaseFilter& filter, const std::string& id)
{
    ComPtr<IPin> pin;
    filter.FindPin(id, pin.Put());
    std::vector<AM_MEDIA_TYPE> types;
    if (pin) pin->EnumMediaTypes(&types);
    return types.empty() ? AM_MEDIA_TYPE{} : types.front();
}

// Maps an FFmpeg codec name to the subtype CodecSubtype gives for its id; an unknown name maps as
// AV_CODEC_ID_NONE does.
GUID SubtypeOf(const char* codecName)
{
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get_by_name(codecName);
    return CodecSubtype(descriptor ? descriptor->id : AV_CODEC_ID_NONE);
}

TEST(SplitterModule, ExportsOnlyTheFactoryOfItsClass)
{
    // Every other test here depends on the module; Error() gives the loader's message.
    ASSERT_TRUE(Module().Loaded()) << Module().Error();
    ComPtr<IClassFactory> factory;
    // The class factory answers only for the splitter's class id; the filter graph's id is
    // refused.
    EXPECT_EQ(Module().GetClassObject(CLSID_FilterGraph, IClassFactory::iid, factory.PutVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(Module().GetClassObject(CLSID_LAVSplitterSource, IClassFactory::iid, factory.PutVoid()), S_OK);
    // Looks up a mangled name of TBCBaseFilter::Stop; a null result shows that the module keeps
    // its base class symbols to itself.
    EXPECT_EQ(Module().Symbol("_ZN13TBCBaseFilter4StopEv"), nullptr);  // base classes stay inside

    ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
    ASSERT_TRUE(splitter);
    CLSID clsid;
    splitter->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_LAVSplitterSource);
    // The filter reports itself as a source.
    EXPECT_EQ(splitter.As<IAMFilterMiscFlags>()->GetMiscFlags(), AM_FILTER_MISC_FLAGS_IS_SOURCE);
    // Each interface must be reachable through QueryInterface on the splitter.
    for (const IID& iid : {IFileSourceFilter::iid, IAMOpenProgress::iid, IAMStreamSelect::iid, ILAVFSettings::iid,
                           ITrackInfo::iid, IMediaSeeking::iid})
        EXPECT_TRUE(splitter.As<IUnknown>()->QueryInterface(iid, ComPtr<IUnknown>().PutVoid()) == S_OK)
            << iid.ToString();
}

// A fixture file with the pin ids and codec names expected, in pin order.
struct FixturePins {
    const char* file;
    std::vector<std::pair<std::string, const char*>> pins;  // id, codec
};

TEST(SplitterLoad, EveryFixtureOffersItsPinsAndTypes)
{
    const FixturePins cases[] = {
        {"h264_aac.mp4", {{"Video", "h264"}, {"Audio", "aac"}}},
        {"video_only.mp4", {{"Video", "h264"}}},
        {"hevc.mkv", {{"Video", "hevc"}, {"Audio", "aac"}}},
        {"vp9_opus.webm", {{"Video", "vp9"}, {"Audio", "opus"}}},
        {"mpeg2.ts", {{"Video", "mpeg2video"}, {"Audio", "mp2"}}},
        {"mpeg4_mp3.avi", {{"Video", "mpeg4"}, {"Audio", "mp3"}}},
        {"anamorphic.mkv", {{"Video", "h264"}, {"Audio", "aac"}}},
        {"tracks.mkv", {{"Video", "h264"}, {"Audio", "aac"}, {"Subtitle", "subrip"}}},
        {"truncated.mkv", {{"Video", "h264"}, {"Audio", "aac"}, {"Subtitle", "subrip"}}},
        {"many_streams.mkv", {{"Video", "h264"}, {"Audio", "aac"}}},
        {"audio.mp3", {{"Audio", "mp3"}}},
        {"audio.flac", {{"Audio", "flac"}}},
        {"audio.ogg", {{"Audio", "vorbis"}}},
        {"pcm_u8.wav", {{"Audio", "pcm_u8"}}},
        {"pcm_s16.wav", {{"Audio", "pcm_s16le"}}},
        {"pcm_s24.wav", {{"Audio", "pcm_s24le"}}},
        {"pcm_s32.wav", {{"Audio", "pcm_s32le"}}},
        {"pcm_f32.wav", {{"Audio", "pcm_f32le"}}},
        {"pcm_f32_extensible.wav", {{"Audio", "pcm_f32le"}}},
        {"pcm_s16_extensible.wav", {{"Audio", "pcm_s16le"}}},
    };
    for (const FixturePins& c : cases) {
        SCOPED_TRACE(c.file);
        HRESULT hr;
        ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath(c.file), &hr);
        ASSERT_EQ(hr, S_OK);
        std::vector<std::string> expectedIds;
        for (const auto& [id, codec] : c.pins) {
            expectedIds.push_back(id);
            const AM_MEDIA_TYPE type = PinType(*splitter, id);
            // Both sides go through CodecSubtype, so the pin's subtype must equal the one the
            // named codec maps to.
            EXPECT_EQ(type.subtype, SubtypeOf(codec)) << id;
            EXPECT_EQ(type.majortype, id == "Video"   ? MEDIATYPE_Video
                                      : id == "Audio" ? MEDIATYPE_Audio
                                                      : MEDIATYPE_Subtitle);
            AVCodecParameters* parameters = avcodec_parameters_alloc();
            // The media type must convert back to codec parameters, with a positive width for
            // video and a positive sample rate for audio.
            EXPECT_TRUE(CodecParametersFromMediaType(type, parameters));
            if (id == "Video") {
                EXPECT_GT(parameters->width, 0);
            }
            if (id == "Audio") {
                EXPECT_GT(parameters->sample_rate, 0);
            }
            avcodec_parameters_free(&parameters);
        }
        // The ids must match exactly, in order and with no extra pins. For example,
        // many_streams.mkv offers one Video and one Audio pin although it lists 41 streams below.
        EXPECT_EQ(PinIds(*splitter), expectedIds);
    }
}

TEST(SplitterLoad, RefusesWhatItCannotPlay)
{
    // The empty string covers a Load with no name at all.
    for (const std::string& url : {FixturePath("not_media.mkv"), FixturePath("missing.mkv"), std::string()}) {
        SCOPED_TRACE(url);
        HRESULT hr;
        ComPtr<IBaseFilter> splitter = LoadSplitter(url, &hr);
        // Creation succeeds even when Load fails; the filter is then left without pins.
        ASSERT_TRUE(splitter);
        EXPECT_NE(hr, S_OK);
        EXPECT_TRUE(PinIds(*splitter).empty());
    }
}

// A FIFO with no writer, a link to a device without end: refused at once, never opened.
TEST(SplitterLoad, RefusesLocalNamesThatAreNoRegularFiles)
{
    char folder[] = "/tmp/orbisk-special-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so `folder` then names the created directory.
    ASSERT_TRUE(mkdtemp(folder));
    const std::string fifo = std::string(folder) + "/c.mp4";
    const std::string zero = std::string(folder) + "/z.mkv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // z.mkv has a media file's extension but links to /dev/zero, which never ends.
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // Each special name is tried plain and with the file: prefix, plus /dev/zero itself.
    for (const std::string& url : {fifo, "file:" + fifo, zero, "file:" + zero, std::string("/dev/zero")}) {
        SCOPED_TRACE(url);
        const auto begin = Clock::now();
        HRESULT hr;
        ComPtr<IBaseFilter> splitter = LoadSplitter(url, &hr);
        // The refusal must be VFW_E_UNSUPPORTED_STREAM and come within 2 s, before anything reads
        // from the name.
        EXPECT_EQ(hr, VFW_E_UNSUPPORTED_STREAM);
        EXPECT_TRUE(PinIds(*splitter).empty());
        EXPECT_LT(Clock::now() - begin, 2s);
    }
    // Removes the FIFO, the link and the directory.
    unlink(fifo.c_str());
    unlink(zero.c_str());
    rmdir(folder);
}

TEST(SplitterLoad, UnreachableUrlsFailWithinTheTimeOut)
{
    StallingServer silent(std::nullopt);
    // A port from ClosedPort, and the silent server over HTTP, HTTPS and RTMP.
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(StallingServer::ClosedPort()) + "/clip.mkv",
        silent.Url("/clip.mkv"),
        "https://127.0.0.1:" + std::to_string(silent.Port()) + "/clip.mkv",
        "rtmp://127.0.0.1:" + std::to_string(silent.Port()) + "/live/clip",
    };
    for (const std::string& url : urls) {
        SCOPED_TRACE(url);
        const auto begin = Clock::now();
        HRESULT hr;
        ComPtr<IBaseFilter> splitter = LoadSplitter(url, &hr);
        EXPECT_NE(hr, S_OK);
        // 8 s allows for the time-out plus slack.
        EXPECT_LT(Clock::now() - begin, 8s);
        const auto released = Clock::now();
        // Dropping the last reference must also finish within 1 s, so tearing down a failed
        // network load does not wait on the server.
        splitter = nullptr;
        EXPECT_LT(Clock::now() - released, 1s);
    }
}

// Load on a thread of its own, as the engine opens a source; the thread holds a reference of its own.
std::future<HRESULT> LoadAsync(const ComPtr<IBaseFilter>& splitter, const std::string& url)
{
    // The lambda holds its own IFileSourceFilter reference, so the filter lives as long as the
    // load thread even if the test drops `splitter` first.
    return std::async(std::launch::async,
                      [source = splitter.As<IFileSourceFilter>(), url] { return source->Load(url, nullptr); });
}

TEST(SplitterLoad, AbortOperationEndsALoadWaitingForTheServer)
{
    StallingServer silent(std::nullopt);
    const std::string port = std::to_string(silent.Port());
    for (const std::string& url : {silent.Url("/clip.mkv"), "https://127.0.0.1:" + port + "/clip.mkv",
                                   "rtsp://127.0.0.1:" + port + "/clip", "rtmp://127.0.0.1:" + port + "/live/clip"}) {
        SCOPED_TRACE(url);
        ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
        ASSERT_TRUE(splitter);
        // Connection count before this load, so the wait below counts this load's connection and
        // not an earlier one.
        const int connected = silent.Connections();
        std::future<HRESULT> load = LoadAsync(splitter, url);
        // The abort is sent only after the server has seen the connection, so it hits an open that
        // is already under way.
        ASSERT_TRUE(silent.WaitForConnections(connected + 1, 4s));  // the opening is under way
        EXPECT_EQ(splitter.As<IAMOpenProgress>()->AbortOperation(), S_OK);
        // Well before the 5 s time-out.
        ASSERT_EQ(load.wait_for(2s), std::future_status::ready);
        // An aborted load returns E_ABORT and leaves the filter empty: no pins, no current file,
        // no streams.
        EXPECT_EQ(load.get(), E_ABORT);

        EXPECT_TRUE(PinIds(*splitter).empty());
        std::string file;
        EXPECT_EQ(splitter.As<IFileSourceFilter>()->GetCurFile(&file, nullptr), E_FAIL);
        // `tracks` starts at 1, so the check shows that Count wrote zero.
        uint32_t tracks = 1;
        EXPECT_EQ(splitter.As<IAMStreamSelect>()->Count(&tracks), S_OK);
        EXPECT_EQ(tracks, 0u);
        splitter = nullptr;
    }
}

TEST(SplitterLoad, AbortOperationWithoutALoadLeavesTheNextLoadAlone)
{
    ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
    ASSERT_TRUE(splitter);
    // An abort with no load running is not kept for later: the next Load succeeds and creates both
    // pins.
    EXPECT_EQ(splitter.As<IAMOpenProgress>()->AbortOperation(), S_OK);
    EXPECT_EQ(splitter.As<IFileSourceFilter>()->Load(FixturePath("h264_aac.mp4"), nullptr), S_OK);
    EXPECT_EQ(PinIds(*splitter), (std::vector<std::string>{"Video", "Audio"}));
}

TEST(SplitterLoad, AbortOperationAfterALoadLeavesTheMediumWhole)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("h264_aac.mp4"), &hr);
    ASSERT_EQ(hr, S_OK);
    // An abort after a completed load leaves the current file in place.
    EXPECT_EQ(splitter.As<IAMOpenProgress>()->AbortOperation(), S_OK);
    std::string file;
    EXPECT_EQ(splitter.As<IFileSourceFilter>()->GetCurFile(&file, nullptr), S_OK);
    EXPECT_EQ(file, FixturePath("h264_aac.mp4"));

    // The demuxer's reads were not aborted: the 5 s clip plays to its end on both pins.
    SinkBench bench(splitter);
    ASSERT_EQ(bench.Run(), S_OK);
    ASSERT_TRUE(bench.WaitForEndOfStream(20s));
    bench.Stop();
    // The clip gives one sink to each of its two pins.
    ASSERT_EQ(bench.Sinks().size(), 2u);
    for (const auto& [id, sink] : bench.Sinks()) {
        SCOPED_TRACE(id);
        REFERENCE_TIME last = 0;
        for (const ReceivedSample& s : sink->Samples())
            if (s.start) last = std::max(last, *s.start);
        // On each pin, the last start time must be past 4 s of the 5 s clip.
        EXPECT_GT(last, 4 * 10'000'000LL);
    }
}

// Wherever an abort falls against a Load, the filter ends up either loaded or as it was.
TEST(SplitterLoad, AbortOperationRacingALoadLeavesTheMediumOrNothing)
{
    const std::string path = FixturePath("h264_aac.mp4");
    int aborted = 0;
    for (int i = 0; i < 40; ++i) {
        ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
        ASSERT_TRUE(splitter);
        std::future<HRESULT> load = LoadAsync(splitter, path);
        // The delay grows by 100 µs each round, from 0 to 3.9 ms, so the abort falls at different
        // points of the load.
        std::this_thread::sleep_for(std::chrono::microseconds(100 * i));
        EXPECT_EQ(splitter.As<IAMOpenProgress>()->AbortOperation(), S_OK);
        const HRESULT hr = load.get();
        // An aborted load must leave no pins, and a second Load on the same filter must then
        // succeed; any result other than E_ABORT must be S_OK.
        if (hr == E_ABORT) {
            ++aborted;
            EXPECT_TRUE(PinIds(*splitter).empty());
            EXPECT_EQ(splitter.As<IFileSourceFilter>()->Load(path, nullptr), S_OK);
        } else {
            EXPECT_EQ(hr, S_OK);
        }
        // Either way, the filter ends with the clip's two pins.
        EXPECT_EQ(PinIds(*splitter), (std::vector<std::string>{"Video", "Audio"}));
    }
    // The count is only printed, since which loads get aborted depends on timing.
    std::cout << aborted << " of 40 loads aborted\n";
}

TEST(SplitterLoad, SubtitleModeNoneLeavesOutTheSubtitlePin)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("tracks.mkv"), &hr,
                                                [](ILAVFSettings& s) { s.SetSubtitleMode(LAVSubtitleMode_NoSubs); });
    ASSERT_EQ(hr, S_OK);
    EXPECT_EQ(PinIds(*splitter), (std::vector<std::string>{"Video", "Audio"}));
}

// One IAMStreamSelect entry: its group, display name and whether it is enabled.
struct SelectEntry {
    uint32_t group;
    std::string name;
    bool enabled;
};

std::vector<SelectEntry> StreamEntries(IAMStreamSelect& select)
{
    uint32_t count = 0;
    select.Count(&count);
    std::vector<SelectEntry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        SelectEntry entry;
        // `lcid` starts at 1, so the check shows that Info wrote zero.
        uint32_t flags = 0, lcid = 1;
        AM_MEDIA_TYPE type;
        EXPECT_EQ(select.Info(int32_t(i), &type, &flags, &lcid, &entry.group, &entry.name, nullptr, nullptr), S_OK);
        EXPECT_EQ(lcid, 0u);
        EXPECT_TRUE(IsCodecSubtype(type.subtype));
        // Counts as enabled only when the flags are exactly ENABLED plus EXCLUSIVE; any other
        // value counts as not enabled.
        entry.enabled = flags == (AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE);
        entries.push_back(entry);
    }
    return entries;
}

TEST(SplitterStreams, ListsTracksAndPicksThePreferredLanguage)
{
    struct Case {
        const char* languages;
        bool rusAudio;  // else the default-flagged English one
        bool rusSubtitles;
    };
    // Subtitles follow the audio languages, else the first subtitle stream is taken (none is flagged).
    for (const Case c :
         {Case{"rus", true, true}, Case{"", false, true}, Case{"fre,rus", true, true}, Case{"eng", false, false}}) {
        SCOPED_TRACE(c.languages);
        HRESULT hr;
        ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("tracks.mkv"), &hr, [&](ILAVFSettings& s) {
            s.SetPreferredLanguages(c.languages);
            s.SetSubtitleMode(LAVSubtitleMode_Advanced);
        });
        ASSERT_EQ(hr, S_OK);
        const auto entries = StreamEntries(*splitter.As<IAMStreamSelect>());
        // One video, two audio and two subtitle entries, in groups 0, 1 and 2.
        ASSERT_EQ(entries.size(), 5u);
        EXPECT_EQ(entries[0].group, 0u);
        EXPECT_EQ(entries[0].name, "Track 1 (h264, 320x240)");
        EXPECT_TRUE(entries[0].enabled);
        EXPECT_EQ(entries[1].group, 1u);
        EXPECT_EQ(entries[1].name, "Русский [rus] (aac, 2 ch)");
        EXPECT_EQ(entries[2].group, 1u);
        EXPECT_EQ(entries[2].name, "English [eng] (aac, 2 ch)");
        EXPECT_EQ(entries[3].group, 2u);
        EXPECT_EQ(entries[3].name, "Russian [rus] (subrip)");
        EXPECT_EQ(entries[4].group, 2u);
        EXPECT_EQ(entries[4].name, "English [eng] (ass)");
        EXPECT_EQ(entries[1].enabled, c.rusAudio);
        EXPECT_EQ(entries[2].enabled, !c.rusAudio);
        EXPECT_EQ(entries[3].enabled, c.rusSubtitles);
        EXPECT_EQ(entries[4].enabled, !c.rusSubtitles);
        // Index 5 is one past the last entry and returns S_FALSE.
        EXPECT_EQ(
            splitter.As<IAMStreamSelect>()->Info(5, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            S_FALSE);
    }
}

TEST(SplitterStreams, EnableWhileStoppedChangesThePinsStream)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("tracks.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    auto select = splitter.As<IAMStreamSelect>();
    // By default the English audio, entry 2, is enabled.
    ASSERT_TRUE(StreamEntries(*select)[2].enabled);
    // Enabling entry 1 turns off the other entry of its group.
    EXPECT_EQ(select->Enable(1, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    const auto entries = StreamEntries(*select);
    EXPECT_TRUE(entries[1].enabled);
    EXPECT_FALSE(entries[2].enabled);
    EXPECT_TRUE(entries[0].enabled);  // other groups untouched
    // Flag 0 is refused with E_NOTIMPL, and an index past the end fails.
    EXPECT_EQ(select->Enable(1, 0), E_NOTIMPL);
    EXPECT_FALSE(SUCCEEDED(select->Enable(9, AMSTREAMSELECTENABLE_ENABLE)));
}

TEST(SplitterStreams, ManyStreamsAreAllListed)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("many_streams.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    uint32_t count = 0;
    splitter.As<IAMStreamSelect>()->Count(&count);
    // All 41 streams are listed, far more than the two pins.
    EXPECT_EQ(count, 41u);
}

TEST(SplitterTrackInfo, EachSelectableStreamNamesItsTrack)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("unknown_then_default.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    uint32_t count = 0;
    splitter.As<IAMStreamSelect>()->Count(&count);
    ASSERT_EQ(count, 3u) << "the subtitle track of an unknown codec is not selectable";
    auto streamTracks = splitter.As<IStreamTracks>();
    ASSERT_TRUE(streamTracks);
    // Track 1 has no selectable stream, so stream 1 maps to track 2; an index past the end, or -1,
    // maps to -1.
    const int32_t expected[] = {0, 2, 3, -1};  // video, the two playable subtitle tracks, past the end
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(streamTracks->TrackOfStream(i), expected[i]) << i;
    EXPECT_EQ(streamTracks->TrackOfStream(-1), -1);
    TrackElement flagged;
    // Track 3 carries the default flag.
    ASSERT_TRUE(splitter.As<ITrackInfo>()->GetTrackInfo(3, &flagged));
    EXPECT_TRUE(flagged.FlagDefault);
}

TEST(SplitterTrackInfo, ReportsTypesLanguagesFlagsAndTitles)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("tracks.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    auto tracks = splitter.As<ITrackInfo>();
    // Five tracks: the video at 0, then the four in `expected`, numbered from 1.
    ASSERT_EQ(tracks->GetTrackCount(), 5u);
    struct Expected {
        uint8_t type;
        const char* language;
        bool isDefault;
        const char* title;
        const char* codec;
    };
    const Expected expected[] = {
        {TRACKTYPE_AUDIO, "rus", false, "Русский", "aac"},
        {TRACKTYPE_AUDIO, "eng", true, "", "aac"},
        {TRACKTYPE_SUBTITLE, "rus", false, "", "subrip"},
        {TRACKTYPE_SUBTITLE, "eng", false, "", "ass"},
    };
    TrackElement video;
    ASSERT_TRUE(tracks->GetTrackInfo(0, &video));
    EXPECT_EQ(video.Type, TRACKTYPE_VIDEO);
    // The codec id is reported by FFmpeg codec name.
    EXPECT_EQ(tracks->GetTrackCodecID(0), "h264");
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        TrackElement info;
        ASSERT_TRUE(tracks->GetTrackInfo(i + 1, &info));
        EXPECT_EQ(info.Type, expected[i].type);
        EXPECT_STREQ(info.Language, expected[i].language);
        EXPECT_EQ(info.FlagDefault, expected[i].isDefault);
        EXPECT_EQ(tracks->GetTrackName(i + 1), expected[i].title);
        EXPECT_EQ(tracks->GetTrackCodecID(i + 1), expected[i].codec);
        EXPECT_FALSE(tracks->GetTrackCodecName(i + 1).empty());
    }
    TrackElement beyond;
    // Track 5 is past the end.
    EXPECT_FALSE(tracks->GetTrackInfo(5, &beyond));
}

TEST(SplitterSettings, EveryValueReadsBackAndQueueMemoryMayChange)
{
    ComPtr<IBaseFilter> splitter = Module().CreateSplitter();
    auto settings = splitter.As<ILAVFSettings>();
    // Each setter returns S_OK, and each getter below reads back what was set.
    EXPECT_EQ(settings->SetRuntimeConfig(true), S_OK);
    EXPECT_EQ(settings->SetPreferredLanguages("rus"), S_OK);
    EXPECT_EQ(settings->SetPreferredSubtitleLanguages("eng,rus"), S_OK);
    EXPECT_EQ(settings->SetSubtitleMode(LAVSubtitleMode_Advanced), S_OK);
    EXPECT_EQ(settings->SetPreferHighQualityAudioStreams(false), S_OK);
    EXPECT_EQ(settings->SetTrayIcon(false), S_OK);
    // The queue memory size reads back as set.
    EXPECT_EQ(settings->SetMaxQueueMemSize(300), S_OK);
    std::string languages;
    settings->GetPreferredLanguages(&languages);
    EXPECT_EQ(languages, "rus");
    settings->GetPreferredSubtitleLanguages(&languages);
    EXPECT_EQ(languages, "eng,rus");
    EXPECT_EQ(settings->GetSubtitleMode(), LAVSubtitleMode_Advanced);
    EXPECT_FALSE(settings->GetPreferHighQualityAudioStreams());
    EXPECT_FALSE(settings->GetTrayIcon());
    EXPECT_EQ(settings->GetMaxQueueMemSize(), 300u);
    // A mode outside the enum is refused with E_INVALIDARG.
    EXPECT_EQ(settings->SetSubtitleMode(LAVSubtitleMode(7)), E_INVALIDARG);
}

TEST(SplitterSeeking, ReportsDurationAndCapabilities)
{
    HRESULT hr;
    ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("h264_aac.mp4"), &hr);
    ASSERT_EQ(hr, S_OK);
    auto seeking = splitter.As<IMediaSeeking>();
    int64_t duration = 0;
    seeking->GetDuration(&duration);
    // 5e7 units is 5 s at 10'000'000 per second, with 20 ms of slack.
    EXPECT_NEAR(double(duration), 5e7, 2e5);
    uint32_t capabilities = 0;
    seeking->GetCapabilities(&capabilities);
    const uint32_t wanted = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                            AM_SEEKING_CanGetDuration | AM_SEEKING_CanGetCurrentPos;
    // These bits must be set; other bits may be set too.
    EXPECT_EQ(capabilities & wanted, wanted);
    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_MEDIA_TIME), S_OK);
    // Frame positions are refused with S_FALSE; only media time is offered.
    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_FALSE);
    GUID format;
    seeking->GetTimeFormat(&format);
    EXPECT_EQ(format, TIME_FORMAT_MEDIA_TIME);

    int64_t target = 20'000'000, current = 0;
    EXPECT_EQ(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning), S_OK);
    seeking->GetCurrentPosition(&current);
    // While stopped, the position is remembered exactly as given.
    EXPECT_EQ(current, target);  // remembered while stopped
    double rate = 0;
    seeking->GetRate(&rate);
    // The rate stays at the normal 1.0.
    EXPECT_EQ(rate, 1.0);
}

TEST(SplitterFonts, AttachedFontsAreOffered)
{
    HRESULT hr;
    const ComPtr<IBaseFilter> splitter = LoadSplitter(FixturePath("subtitles.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    const auto fonts = splitter.As<IFontAttachments>();
    ASSERT_TRUE(fonts);
    ASSERT_EQ(fonts->FontCount(), 1u);
    std::string name;
    std::vector<uint8_t> data;
    // Index 0 gives the attachment's file name and its whole data.
    ASSERT_TRUE(fonts->GetFont(0, &name, &data));
    EXPECT_EQ(name, "DejaVuSans.ttf");
    ASSERT_GE(data.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + 4), (std::vector<uint8_t>{0, 1, 0, 0})) << "TrueType";
    // An index past the count returns false.
    EXPECT_FALSE(fonts->GetFont(1, &name, &data));

    const ComPtr<IBaseFilter> plain = LoadSplitter(FixturePath("tracks.mkv"), &hr);
    ASSERT_EQ(hr, S_OK);
    // A file without attachments offers no fonts.
    EXPECT_EQ(plain.As<IFontAttachments>()->FontCount(), 0u);
}

}  // namespace
