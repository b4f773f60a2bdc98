// The medium's tags and embedded cover, from the splitter through the engine.
#include "tests/engine_player/PlayerHarness.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TagsCase {
    const char* fixture;
    const char* title;
    const char* artist;
    const char* album;
    bool cover;  // an embedded PNG
};

void PrintTo(const TagsCase& c, std::ostream* out) { *out << c.fixture; }

class MediumTags : public testing::TestWithParam<TagsCase> {};

TEST_P(MediumTags, ReachTheEngine)
{
    const TagsCase& c = GetParam();
    PlayerSetup setup;
    ASSERT_TRUE(setup.player.OpenFile(Fixture(c.fixture))) << setup.player.ErrorMessage;
    const TMediaTags& tags = setup.player.Tags;
    EXPECT_EQ(tags.title, c.title);
    EXPECT_EQ(tags.artist, c.artist);
    EXPECT_EQ(tags.album, c.album);
    const std::vector<uint8_t> png{0x89, 'P', 'N', 'G'};
    EXPECT_EQ(tags.cover.size() > 4 && std::equal(png.begin(), png.end(), tags.cover.begin()), c.cover);
    // The cover is no video: the medium plays as a song.
    EXPECT_TRUE(setup.player.NOVIDEO || std::string(c.fixture) == "h264_aac.mp4");
}

INSTANTIATE_TEST_SUITE_P(
    Media, MediumTags,
    testing::Values(TagsCase{"song_tagged.mp3", "Morning Song", "The Testers", "Fixtures One", true},
                    TagsCase{"song_folder/Song.flac", "Evening Song", "The Folder Band", "Beside", false},
                    TagsCase{"h264_aac.mp4", "", "", "", false}));

}  // namespace
