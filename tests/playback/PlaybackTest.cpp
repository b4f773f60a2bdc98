// The whole graph of one medium: splitter, decoders and renderers that log what they receive.
#include "tests/playback/GraphUnderTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace std::chrono_literals;

// Start times of the samples that were rendered (not just prerolled) rise.
void ExpectRisingTimes(const std::vector<LoggedSample>& samples, bool strictly, const std::string& what)
{
    const LoggedSample* previous = nullptr;
    for (const LoggedSample& s : samples) {
        if (s.prerolled || !s.hasTime) continue;
        if (previous) {
            if (strictly) EXPECT_GT(s.start, previous->start) << what;
            else EXPECT_GE(s.start, previous->start) << what;
        }
        previous = &s;
    }
}

struct MediumCase {
    const char* file;
    bool video;
    bool audio;
};

class PlayToEnd : public testing::TestWithParam<MediumCase> {};

TEST_P(PlayToEnd, DeliversEveryStreamInOrderAndCompletes)
{
    const MediumCase& medium = GetParam();
    Graph g;
    ASSERT_TRUE(g.Build(Fixture(medium.file))) << g.error;
    EXPECT_EQ(g.parts.hasVideo, medium.video);
    EXPECT_EQ(g.parts.hasAudio, medium.audio);
    ASSERT_TRUE(g.parts.RunToEnd(60'000));

    if (medium.video) {
        EXPECT_GT(g.video.Count(), 10u);
        ExpectRisingTimes(g.video.Samples(), true, "video");
    }
    if (medium.audio) {
        EXPECT_GT(g.audio.Count(), 5u);
        ExpectRisingTimes(g.audio.Samples(), false, "audio");
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlayToEnd,
                         testing::Values(MediumCase{"h264_aac.mp4", true, true}, MediumCase{"tracks.mkv", true, true},
                                         MediumCase{"hevc.mkv", true, true}, MediumCase{"vp9_opus.webm", true, true},
                                         MediumCase{"mpeg2.ts", true, true}, MediumCase{"mpeg4_mp3.avi", true, true},
                                         MediumCase{"anamorphic.mkv", true, true},
                                         MediumCase{"video_only.mp4", true, false},
                                         MediumCase{"many_streams.mkv", true, true},
                                         MediumCase{"truncated.mkv", true, true}, MediumCase{"audio.mp3", false, true},
                                         MediumCase{"audio.flac", false, true}, MediumCase{"audio.ogg", false, true},
                                         MediumCase{"pcm_u8.wav", false, true}, MediumCase{"pcm_s16.wav", false, true},
                                         MediumCase{"pcm_s24.wav", false, true}, MediumCase{"pcm_s32.wav", false, true},
                                         MediumCase{"pcm_f32.wav", false, true},
                                         MediumCase{"pcm_s16_extensible.wav", false, true},
                                         MediumCase{"pcm_f32_extensible.wav", false, true}),
                         [](const testing::TestParamInfo<MediumCase>& info) {
                             std::string name = info.param.file;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// A source whose clock restarts halfway (restarted.ts: a transport stream twice, end to end) is
// held to the clock like any other: the pictures after the join are rendered at their times, which
// run on from before it, not dropped as late while decoding races ahead.
TEST(Playback, ASourceWhoseClockRestartsPlaysOnAtTheClocksPace)
{
    constexpr REFERENCE_TIME kSecond = kUnitsPerSecond;
    Graph g;
    ASSERT_TRUE(g.Build(Fixture("restarted.ts"))) << g.error;
    // With the system clock, as the player plays: a picture late for it is dropped.
    ASSERT_EQ(g.parts.graph->SetDefaultSyncSource(), S_OK);
    ASSERT_TRUE(SUCCEEDED(g.parts.Control()->Run()));
    int32_t code = 0;
    ASSERT_EQ(g.parts.Events()->WaitForCompletion(60'000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    g.parts.Control()->Stop();
    const auto video = g.video.Samples();
    ExpectRisingTimes(video, true, "video");
    ExpectRisingTimes(g.audio.Samples(), false, "audio");
    // 25 pictures a second, 4 s a copy: most of the second copy's 100 pictures are shown.
    const auto afterJoin = std::count_if(video.begin(), video.end(), [](const LoggedSample& s) {
        return !s.prerolled && s.hasTime && s.start >= 45 * kSecond / 10;
    });
    EXPECT_GT(afterJoin, 50);
}

TEST(Playback, SourcesThatCannotPlayFailToBuild)
{
    for (const std::string& source : {Fixture("not_media.mkv"), Fixture("no_such_file.mp4")}) {
        Graph g;
        EXPECT_FALSE(g.Build(source)) << source;
    }
}

// The engine keeps its renderers for the life of the process; each medium's graph takes them over.
TEST(Playback, RenderersKeptAcrossMediaJoinEachNextGraph)
{
    SampleLog video, audio;
    PlaybackGraphOptions options;
    options.videoRenderer = video.MakeVideoRenderer();
    options.audioRenderer = audio.MakeAudioRenderer();
    for (const char* medium : {"h264_aac.mp4", "audio.mp3", "tracks.mkv"}) {
        PlaybackGraph parts;
        std::string error;
        ASSERT_TRUE(PlaybackGraph::Build(ORBISK_FILTERS_DIR, Fixture(medium), options, &parts, &error))
            << medium << ": " << error;
        audio.Clear();
        ASSERT_TRUE(parts.RunToEnd(30'000)) << medium;
        EXPECT_GT(audio.Count(), 5u) << medium;
    }
}

// The two audio tracks of the fixture: rus 440 Hz (chosen first by the preferred language), eng 1000 Hz.
TEST(AudioTracks, SwitchingWhileRunningChangesTheDecodedSound)
{
    Graph g;
    ASSERT_TRUE(g.Build(Fixture("tracks.mkv"))) << g.error;
    g.parts.graph->SetDefaultSyncSource();
    ASSERT_TRUE(SUCCEEDED(g.parts.Control()->Run()));
    ASSERT_TRUE(g.audio.WaitForCount(10, 10s));
    EXPECT_NEAR(ZeroCrossingsPerSecond(g.audio.Channel0(), g.audio.SampleRate()), 440, 20);

    const auto select = g.parts.splitter.As<IAMStreamSelect>();
    ASSERT_TRUE(select);
    uint32_t count = 0;
    select->Count(&count);
    int32_t english = -1;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t group = 0, flags = 0;
        std::string name;
        select->Info(int32_t(i), nullptr, &flags, nullptr, &group, &name, nullptr, nullptr);
        if (group == 1 && !(flags & AMSTREAMSELECTINFO_ENABLED)) english = int32_t(i);
    }
    ASSERT_GE(english, 0);
    ASSERT_EQ(select->Enable(english, AMSTREAMSELECTENABLE_ENABLE), S_OK);
    g.audio.Clear();
    ASSERT_TRUE(g.audio.WaitForCount(10, 10s));
    EXPECT_NEAR(ZeroCrossingsPerSecond(g.audio.Channel0(), g.audio.SampleRate()), 1000, 40);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);  // the graph posts its events through Qt
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
