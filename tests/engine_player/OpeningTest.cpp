// Opening media: what the engine reports of each fixture, failures, replacing a medium, the
// filter folder's absence.
#include "engine/VendorSite.h"
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

struct MediumCase {
    const char* file;
    bool noVideo;
    bool noAudio;
    // Expected RealVideoSize, and also the parameters of the opened message.
    SIZE videoSize;
    int32_t lengthMs;  // ffprobe's duration
    // Expected StreamsCount, which is capped at kMaxStreams.
    int32_t streams;
    // Opened first, so that every reported value must come from the case's own file.
    const char* before = "many_streams.mkv";
};

// gtest prints a case by its file name.
void PrintTo(const MediumCase& c, std::ostream* os) { *os << c.file; }

// Audio-only media still report this size as RealVideoSize.
constexpr SIZE kNoVideoSize{1920, 1080};

// A case's before file must differ from its own file, which is why many_streams.mkv, the default
// before, names audio.flac.
const MediumCase kMedia[] = {
    {"h264_aac.mp4", false, false, {320, 240}, 5000, 2},
    {"video_only.mp4", false, true, {320, 240}, 5000, 1},
    {"hevc.mkv", false, false, {320, 240}, 3021, 2},
    {"vp9_opus.webm", false, false, {320, 240}, 4008, 2},
    {"mpeg2.ts", false, false, {320, 240}, 4010, 2},
    {"mpeg4_mp3.avi", false, false, {320, 240}, 4049, 2},
    // 720x576 shown at 16:9: the height is kept.
    {"anamorphic.mkv", false, false, {1024, 576}, 4021, 2},
    {"h264_1080p30.mp4", false, true, {1920, 1080}, 10000, 1, "tracks.mkv"},
    // Stored 320x180, turned upright by its display matrix.
    {"portrait.mp4", false, true, {180, 320}, 2000, 1},
    {"tone_1khz.wav", true, false, kNoVideoSize, 3000, 1},
    {"tracks.mkv", false, false, {320, 240}, 5021, 5},
    // The first 60 % of tracks.mkv: the header still tells the whole length.
    {"truncated.mkv", false, false, {320, 240}, 5021, 5},
    // 41 streams, only the first 32 recorded.
    {"many_streams.mkv", false, false, {64, 48}, 2021, 32, "audio.flac"},
    {"audio.mp3", true, false, kNoVideoSize, 2038, 1},
    {"audio.flac", true, false, kNoVideoSize, 2000, 1},
    {"audio.ogg", true, false, kNoVideoSize, 2000, 1},
    {"pcm_u8.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_s16.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_s24.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_s32.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_f32.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_s16_extensible.wav", true, false, kNoVideoSize, 2000, 1},
    {"pcm_f32_extensible.wav", true, false, kNoVideoSize, 2000, 1},
};

// Every video stream and exactly one audio stream (the one the splitter carries) active, no
// subtitles; nothing past the count.
void ExpectActiveStreams(const TDSPlayer& player)
{
    int audioStreams = 0, activeAudio = 0;
    for (int32_t i = 0; i < TDSPlayer::kMaxStreams; ++i) {
        const TStreamInfo& s = player.Streams[size_t(i)];
        SCOPED_TRACE(testing::Message() << "stream " << i << " '" << s.name << "' type " << s.mtype);
        // Entries past the count must be cleared, which catches rows left over from the medium
        // opened before.
        if (i >= player.StreamsCount) {
            EXPECT_TRUE(s.name.empty());
            EXPECT_FALSE(s.active);
            continue;
        }
        // Every used row must have a type within the video to subtitle group range.
        ASSERT_GE(s.mtype, kVideoGroup);
        ASSERT_LE(s.mtype, kSubtitleGroup);
        if (s.mtype == kVideoGroup) {
            EXPECT_TRUE(s.active);
        }
        if (s.mtype == kAudioGroup) {
            ++audioStreams;
            activeAudio += s.active;
        }
        if (s.mtype == kSubtitleGroup) {
            EXPECT_FALSE(s.active);
        }
    }
    // Exactly one audio stream is active when any audio exists, and none otherwise.
    EXPECT_EQ(activeAudio, audioStreams > 0 ? 1 : 0);
}

class EachMedium : public testing::TestWithParam<MediumCase> {};

TEST_P(EachMedium, OpensWithItsOwnDescription)
{
    const MediumCase& c = GetParam();
    PlayerSetup setup;
    // Opening another medium first means a value that was never reset would fail the comparisons
    // below.
    ASSERT_TRUE(OpenAndSettle(setup, c.before));
    setup.screen.Clear();

    ASSERT_TRUE(setup.player.OpenFile(Fixture(c.file))) << setup.player.ErrorMessage;
    // Waits for the two expected messages; PumpPending then lets any extra message arrive so the
    // exact comparison below sees it.
    ASSERT_TRUE(PumpUntil([&] { return setup.screen.Received().size() >= 2; }));
    PumpPending();

    EXPECT_EQ(setup.player.fState, (TPlayerState{psOpened, psPlayed}));
    EXPECT_EQ(setup.player.FPlayedFile, Fixture(c.file));
    EXPECT_EQ(setup.player.NOVIDEO, c.noVideo);
    EXPECT_EQ(setup.player.NOAUDIO, c.noAudio);
    EXPECT_EQ(setup.player.RealVideoSize.cx, c.videoSize.cx);
    EXPECT_EQ(setup.player.RealVideoSize.cy, c.videoSize.cy);
    EXPECT_NEAR(setup.player.Lengths, c.lengthMs, 200);
    // LenDT is the length in days: 5000 ms gives 5000 / 86400000, about 5.79e-5.
    EXPECT_DOUBLE_EQ(setup.player.LenDT, setup.player.Lengths / 86400000.0);
    EXPECT_EQ(setup.player.StreamsCount, c.streams);
    ExpectActiveStreams(setup.player);

    // The size first, then the state: the window lays itself out before it shows "playing".
    const std::vector<PostedMessage> expected{
        {WM_PLAYER_OPENED, WPARAM(c.videoSize.cx), LPARAM(c.videoSize.cy)},
        {WM_PLAYER_STATE, kStatePlaying, 0},
    };
    // The whole list must match, so an extra, missing or reordered message fails.
    EXPECT_EQ(setup.screen.Received(), expected);
}

// Characters that are not letters or digits become '_', since gtest test names accept only
// letters, digits and underscores: "h264_aac.mp4" becomes "h264_aac_mp4".
INSTANTIATE_TEST_SUITE_P(Fixtures, EachMedium, testing::ValuesIn(kMedia),
                         [](const testing::TestParamInfo<MediumCase>& info) {
                             std::string name = info.param.file;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(StreamTable, NamesTypesAndThePreferredAudioActive)
{
    PlayerSetup setup;
    // The language preference is set before opening, so it applies while the stream table is
    // built.
    setup.player.SetAudioLanguages("rus");
    ASSERT_TRUE(OpenAndSettle(setup, "tracks.mkv"));
    ASSERT_EQ(setup.player.StreamsCount, 5);
    const auto& s = setup.player.Streams;
    // Type codes in file order: one video (0), two audio (1) and two streams of type 2.
    const int32_t types[] = {0, 1, 1, 2, 2};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(s[i].mtype, types[i]) << "stream " << i << " " << s[i].name;
    // The preferred Russian track is the active one, although the English one is the default.
    EXPECT_NE(s[1].name.find("Русский"), std::string::npos) << s[1].name;
    EXPECT_TRUE(s[0].active);
    EXPECT_TRUE(s[1].active);
    EXPECT_FALSE(s[2].active);
    EXPECT_FALSE(s[3].active);
    EXPECT_FALSE(s[4].active);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(s[i].name.empty()) << "stream " << i;
}

TEST(StreamTable, KeepsOnlyTheFirst32Streams)
{
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, "many_streams.mkv"));
    // 41 streams in the file, but the count stops at kMaxStreams.
    EXPECT_EQ(setup.player.StreamsCount, TDSPlayer::kMaxStreams);
    EXPECT_EQ(setup.player.Streams[0].mtype, 0);
    int32_t activeAudio = 0;
    // Rows 1 to 31 are all audio; only the first of them is active.
    for (int32_t i = 1; i < TDSPlayer::kMaxStreams; ++i) {
        EXPECT_EQ(setup.player.Streams[size_t(i)].mtype, 1) << "stream " << i;
        activeAudio += setup.player.Streams[size_t(i)].active;
    }
    EXPECT_EQ(activeAudio, 1);
    EXPECT_TRUE(setup.player.Streams[1].active);
}

TEST(Opening, VideoHasItsDisplayAspect)
{
    // Anamorphic pixels; a picture stored on its side, upright.
    for (const auto& [file, aspect] :
         {std::pair{"anamorphic.mkv", 16.0 / 9.0}, std::pair{"portrait.mp4", 9.0 / 16.0}}) {
        SCOPED_TRACE(file);
        PlayerSetup setup;
        ASSERT_TRUE(OpenAndSettle(setup, file));
        // Expected aspects: 16/9 is about 1.778 for the anamorphic file and 9/16 is 0.5625 for the
        // portrait one, within 0.01.
        EXPECT_NEAR(setup.player.GetAspectRatio(), aspect, 0.01);
    }
}

TEST(Opening, HeadlessRendererDrawsInSoftware)
{
    PlayerSetup setup;
    // Without a display, construction still succeeds with no error, a software renderer and no
    // sound output.
    EXPECT_TRUE(setup.player.ErrorMessage.empty()) << setup.player.ErrorMessage;
    EXPECT_TRUE(setup.player.NO_Direct3D);
    EXPECT_NE(setup.player.VideoRenderer(), nullptr);
    EXPECT_FALSE(setup.player.HasSoundOutput());
}

TEST(Opening, NextMediumReplacesTheOpenOne)
{
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, "tracks.mkv"));
    ASSERT_EQ(setup.player.StreamsCount, 5);

    ASSERT_TRUE(OpenAndSettle(setup, "audio.flac"));
    EXPECT_EQ(setup.player.StreamsCount, 1);
    EXPECT_EQ(setup.player.Streams[0].mtype, 1);
    EXPECT_TRUE(setup.player.Streams[0].active);
    // Rows used by the five-stream medium are cleared when a one-stream medium replaces it.
    for (size_t i = 1; i < 5; ++i) EXPECT_TRUE(setup.player.Streams[i].name.empty()) << "stream " << i;
    EXPECT_TRUE(setup.player.NOVIDEO);
    EXPECT_FALSE(setup.player.NOAUDIO);
    // The audio-only size, not the 320x240 left by tracks.mkv.
    EXPECT_EQ(setup.player.RealVideoSize.cx, 1920);
    EXPECT_EQ(setup.player.RealVideoSize.cy, 1080);
    EXPECT_NEAR(setup.player.Lengths, 2000, 200);

    ASSERT_TRUE(OpenAndSettle(setup, "video_only.mp4"));
    EXPECT_EQ(setup.player.StreamsCount, 1);
    EXPECT_EQ(setup.player.Streams[0].mtype, 0);
    EXPECT_FALSE(setup.player.NOVIDEO);
    EXPECT_TRUE(setup.player.NOAUDIO);
    EXPECT_EQ(setup.player.RealVideoSize.cx, 320);
    EXPECT_EQ(setup.player.RealVideoSize.cy, 240);
    EXPECT_NEAR(setup.player.Lengths, 5000, 200);
    EXPECT_EQ(setup.player.fState, (TPlayerState{psOpened, psPlayed}));

    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    EXPECT_EQ(setup.player.StreamsCount, 2);
    EXPECT_FALSE(setup.player.NOVIDEO);
    EXPECT_FALSE(setup.player.NOAUDIO);
    // The last graph plays.
    setup.player.Play();
    EXPECT_TRUE(PumpUntil([&] { return setup.player.GetPosition() > 300; }));
    setup.player.Stop();
}

// ---- failures ----

const std::string kUnknownFormat = "Неизвестный формат файла";

struct FailureCase {
    const char* name;
    std::string path;  // a fixture name, or a full path or URL
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailedOpen : public testing::TestWithParam<FailureCase> {};

TEST_P(FailedOpen, ReportsAnUnknownFormatAndNothingElse)
{
    std::string path = GetParam().path;
    // Bare names are resolved as fixtures; absolute paths and URLs, recognised by a leading '/' or
    // "://", pass through unchanged. An empty path stays empty.
    if (!path.empty() && path.front() != '/' && path.find("://") == std::string::npos) path = Fixture(path);
    PlayerSetup setup;
    EXPECT_FALSE(setup.player.OpenFile(path));
    EXPECT_EQ(setup.player.ErrorMessage, kUnknownFormat);
    EXPECT_TRUE(setup.player.fState.Empty());
    // Waits long enough for a late message from the failed open to show up.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(setup.screen.Of(WM_PLAYER_OPENED).empty());
    EXPECT_TRUE(setup.screen.States().empty());
    // Transport stays idle without a medium.
    setup.player.Play();
    setup.player.Pause();
    PumpPending();
    EXPECT_TRUE(setup.screen.States().empty());
    EXPECT_TRUE(setup.player.fState.Empty());
}

TEST_P(FailedOpen, AfterAnOpenMediumLeavesNoneOpen)
{
    std::string path = GetParam().path;
    if (!path.empty() && path.front() != '/' && path.find("://") == std::string::npos) path = Fixture(path);
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, "h264_aac.mp4"));
    setup.screen.Clear();
    EXPECT_FALSE(setup.player.OpenFile(path));
    EXPECT_EQ(setup.player.ErrorMessage, kUnknownFormat);
    // The failure also closes the medium that was open before.
    EXPECT_TRUE(setup.player.fState.Empty());
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(setup.screen.Of(WM_PLAYER_OPENED).empty());
    // A good file opens again afterwards.
    ASSERT_TRUE(OpenAndSettle(setup, "audio.mp3"));
    EXPECT_TRUE(setup.player.NOVIDEO);
}

INSTANTIATE_TEST_SUITE_P(Sources, FailedOpen,
                         testing::Values(FailureCase{"TextFile", "not_media.mkv"},
                                         FailureCase{"MissingFile", "/nonexistent/orbisk/missing.mkv"},
                                         FailureCase{"UnreachableUrl", "http://127.0.0.1:9/x"}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// ---- the filter folder ----

const std::string kMissingSplitter = "Could not create the splitter: check that its module is installed.";

// With an empty folder, the constructor already sets the reinstall message, which ends with the
// vendor site address. Opening then replaces it with the missing-splitter message and posts
// nothing.
TEST(FilterFolder, WithoutTheAudioDecoderTheEngineAsksForReinstalling)
{
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    ScreenWindow screen;
    TDSPlayer player(screen.Handle(), 0, empty.path().toStdString() + "/", 0);
    EXPECT_EQ(player.ErrorMessage,
              "Orbisk не может найти файлы, необходимые для работы\r\n"
              "Переустановите программу, скачав с официального сайта: " +
                  VendorSiteUrl());
    // The address must be non-empty so that the message really names a site.
    EXPECT_FALSE(VendorSiteUrl().empty());

    EXPECT_FALSE(player.OpenFile(Fixture("h264_aac.mp4")));
    EXPECT_EQ(player.ErrorMessage, kMissingSplitter);
    EXPECT_TRUE(player.fState.Empty());
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(screen.Received().empty());
}

TEST(FilterFolder, WithoutTheSplitterNothingOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path dir = folder.path().toStdString();
    // Only the audio decoder is present, linked from the real filter folder; this is enough for
    // construction to succeed with no error.
    std::filesystem::create_symlink(FiltersDir() + "LAVAudio.ax", dir / "LAVAudio.ax");
    ScreenWindow screen;
    TDSPlayer player(screen.Handle(), 0, dir.string() + "/", 0);
    EXPECT_TRUE(player.ErrorMessage.empty()) << player.ErrorMessage;

    EXPECT_FALSE(player.OpenFile(Fixture("h264_aac.mp4")));
    EXPECT_EQ(player.ErrorMessage, kMissingSplitter);
    EXPECT_TRUE(player.fState.Empty());
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(screen.Of(WM_PLAYER_OPENED).empty());
}

TEST(FilterFolder, MissingFolderOpensNothing)
{
    ScreenWindow screen;
    // A folder that does not exist gives some constructor error, and opening fails the same way as
    // with an empty folder.
    TDSPlayer player(screen.Handle(), 0, "/nonexistent/orbisk/Filters/", 0);
    EXPECT_FALSE(player.ErrorMessage.empty());
    EXPECT_FALSE(player.OpenFile(Fixture("h264_aac.mp4")));
    EXPECT_EQ(player.ErrorMessage, kMissingSplitter);
    EXPECT_TRUE(player.fState.Empty());
}

}  // namespace
