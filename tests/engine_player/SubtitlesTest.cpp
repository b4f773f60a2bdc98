// The engine's subtitles: which track shows when a medium opens, side files in the stream table,
// files dropped during playback, and the user's choice kept for the medium.
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The table's subtitle entries (group 2) by name, and the index shown.
struct SubtitleTable {
    std::vector<std::string> names;
    int32_t shown = -1;
};

SubtitleTable SubtitlesOf(const TDSPlayer& player)
{
    SubtitleTable table;
    for (int32_t i = 0; i < player.StreamsCount; ++i) {
        const TStreamInfo& s = player.Streams[size_t(i)];
        if (s.mtype != 2) continue;
        table.names.push_back(s.name);
        if (s.active) {
            EXPECT_EQ(table.shown, -1) << "two subtitle entries active";
            table.shown = i;
        }
    }
    EXPECT_EQ(player.ShownSubtitles(), table.shown);
    return table;
}

struct StartCase {
    const char* file;
    size_t subtitleEntries;
    int32_t shown;
    const char* shownName;  // part of the shown entry's name
};

class StartChoice : public testing::TestWithParam<StartCase> {};

TEST_P(StartChoice, DefaultOrForcedElseSideFileElseNone)
{
    const StartCase& c = GetParam();
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, c.file));
    const SubtitleTable table = SubtitlesOf(setup.player);
    EXPECT_EQ(table.names.size(), c.subtitleEntries);
    EXPECT_EQ(table.shown, c.shown);
    if (c.shown >= 0) {
        EXPECT_NE(setup.player.Streams[size_t(c.shown)].name.find(c.shownName), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Media, StartChoice,
                         testing::Values(StartCase{"subtitles.mkv", 2, 1, "eng"},  // the default ASS track
                                         StartCase{"pgs.mkv", 1, 1, ""},           // default bitmap track
                                         StartCase{"tracks.mkv", 2, -1, ""},       // no flag, no side file
                                         // the third subtitle track is the default one, but the
                                         // first cannot be played: the second entry shows
                                         StartCase{"unknown_then_default.mkv", 2, 2, "Track 4"},
                                         // film.bom.srt, film.rus.srt, film.srt, film.utf16.srt
                                         StartCase{"film.mkv", 4, 1, "film.bom.srt"}));

TEST(SideFiles, FollowTheEmbeddedTracksInNameOrder)
{
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, "film.mkv"));
    const std::vector<std::string> expected = {"film.bom.srt", "film.rus.srt", "film.srt", "film.utf16.srt"};
    EXPECT_EQ(SubtitlesOf(setup.player).names, expected);
    EXPECT_EQ(setup.player.StreamsCount, 5);
}

TEST(UserChoice, LastsForTheMedium)
{
    PlayerSetup setup;
    ASSERT_TRUE(OpenAndSettle(setup, "subtitles.mkv"));
    setup.player.HideSubtitles();
    EXPECT_EQ(SubtitlesOf(setup.player).shown, -1);
    ASSERT_TRUE(OpenAndSettle(setup, "tracks.mkv"));
    ASSERT_TRUE(OpenAndSettle(setup, "subtitles.mkv"));
    EXPECT_EQ(SubtitlesOf(setup.player).shown, -1) << "hidden again, not the default track";

    setup.player.SelectStream(2);  // the SubRip track
    EXPECT_EQ(SubtitlesOf(setup.player).shown, 2);
    ASSERT_TRUE(OpenAndSettle(setup, "subtitles.mkv"));
    EXPECT_EQ(SubtitlesOf(setup.player).shown, 2);

    ASSERT_TRUE(OpenAndSettle(setup, "film.mkv"));
    setup.player.SelectStream(3);  // film.srt
    ASSERT_TRUE(OpenAndSettle(setup, "film.mkv"));
    EXPECT_EQ(SubtitlesOf(setup.player).shown, 3);
}

TEST(DroppedFile, IsAddedAndShownAndKeptForTheMedium)
{
    PlayerSetup setup;
    EXPECT_FALSE(setup.player.AddSubtitleFile(Fixture("other.srt"))) << "nothing open";
    ASSERT_TRUE(OpenAndSettle(setup, "tracks.mkv"));
    ASSERT_TRUE(setup.player.AddSubtitleFile(Fixture("other.srt"))) << setup.player.ErrorMessage;
    SubtitleTable table = SubtitlesOf(setup.player);
    ASSERT_EQ(table.names.size(), 3u);
    EXPECT_EQ(table.names.back(), "other.srt");
    EXPECT_EQ(table.shown, setup.player.StreamsCount - 1);

    ASSERT_TRUE(setup.player.AddSubtitleFile(Fixture("other.srt")));
    EXPECT_EQ(SubtitlesOf(setup.player).names.size(), 3u) << "listed once";

    // Read in the background: its failure is told when known, and then changes nothing.
    ASSERT_TRUE(setup.player.AddSubtitleFile(Fixture("broken.srt")));
    std::vector<SubtitleFileFailure> failures;
    ASSERT_TRUE(PumpUntil([&] { return !(failures = setup.player.TakeSubtitleFailures()).empty(); }));
    EXPECT_EQ(failures[0].path, Fixture("broken.srt"));
    EXPECT_FALSE(failures[0].reason.empty());
    EXPECT_EQ(SubtitlesOf(setup.player).shown, table.shown) << "a refused file changes nothing";
    EXPECT_EQ(SubtitlesOf(setup.player).names.size(), 3u);
    EXPECT_FALSE(setup.player.AddSubtitleFile(Fixture("missing.srt"))) << "no such file: refused at once";
    EXPECT_FALSE(setup.player.ErrorMessage.empty());

    ASSERT_TRUE(OpenAndSettle(setup, "tracks.mkv"));
    table = SubtitlesOf(setup.player);
    ASSERT_EQ(table.names.size(), 3u) << "the dropped file comes back with the medium";
    EXPECT_EQ(table.shown, setup.player.StreamsCount - 1);
}

}  // namespace
