/*
 * Checks the stream choosers against hand-built StreamFacts lists. Audio is chosen by language
 * order, channel count, bit rate and default flag, and video by default flag and pixel count.
 * Subtitles are chosen by their own languages or the audio languages and by the forced flag. The
 * language-code helpers they rely on are checked as well.
 */
#include "filters/splitter/LanguageNames.h"
#include "filters/splitter/StreamChoice.h"

#include <gtest/gtest.h>

namespace {

// Builds a playable audio stream; by default it is a two-channel, 128000 bit rate, non-default
// track.
StreamFacts Audio(const char* language, bool isDefault = false, int channels = 2, int64_t bitRate = 128000)
{
    StreamFacts s;
    s.type = AVMEDIA_TYPE_AUDIO;
    s.playable = true;
    s.language = language;
    s.isDefault = isDefault;
    s.channels = channels;
    s.bitRate = bitRate;
    return s;
}

StreamFacts Video(int64_t pixels, bool isDefault = false)
{
    StreamFacts s;
    s.type = AVMEDIA_TYPE_VIDEO;
    s.playable = true;
    s.isDefault = isDefault;
    s.pixels = pixels;
    return s;
}

StreamFacts Subtitle(const char* language, bool isDefault = false, bool forced = false)
{
    StreamFacts s;
    s.type = AVMEDIA_TYPE_SUBTITLE;
    s.playable = true;
    s.language = language;
    s.isDefault = isDefault;
    s.forced = forced;
    return s;
}

TEST(StreamChoice, Audio)
{
    // Indices: 0 video, 1 default English, 2 stereo Russian, 3 six-channel Russian, 4 German.
    const std::vector<StreamFacts> streams = {Video(100), Audio("eng", true), Audio("rus", false, 2),
                                              Audio("rus", false, 6), Audio("ger")};
    struct Case {
        const char* languages;
        bool highQuality;
        int expected;
    };
    const Case cases[] = {
        {"rus", false, 2},       // first of the language
        {"rus", true, 3},        // more channels among the language
        {"", false, 1},          // default flag
        {"fre, deu", false, 4},  // second preference; "deu" is "ger"
        {"fre", false, 1},       // no such language: default flag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languages);
        StreamPreferences preferences;
        // SplitLanguageList turns the comma list into codes, so "" gives no preferences and the
        // default flag decides.
        preferences.audioLanguages = SplitLanguageList(c.languages);
        preferences.preferHighQualityAudio = c.highQuality;
        EXPECT_EQ(ChooseAudioStream(streams, preferences), c.expected);
    }
    StreamPreferences none;
    EXPECT_EQ(ChooseAudioStream({Audio("eng"), Audio("rus")}, none), 0);  // no flag: the first
    none.preferHighQualityAudio = true;
    // With no languages and equal channels, high quality picks the 192000 bit rate over 96000,
    // which is index 1.
    EXPECT_EQ(ChooseAudioStream({Audio("eng", false, 2, 96000), Audio("rus", false, 2, 192000)}, none), 1);
    StreamFacts unplayable = Audio("rus");
    unplayable.playable = false;
    // -1 means no playable stream was found.
    EXPECT_EQ(ChooseAudioStream({unplayable}, none), -1);
}

TEST(StreamChoice, Video)
{
    EXPECT_EQ(ChooseVideoStream({Audio("eng"), Video(100), Video(400)}), 2);
    // The default flag wins over size: 50 flagged pixels beat 400 unflagged.
    EXPECT_EQ(ChooseVideoStream({Video(100), Video(400), Video(50, true)}), 2);
    EXPECT_EQ(ChooseVideoStream({Audio("eng")}), -1);
}

TEST(StreamChoice, Subtitles)
{
    // Indices: 0 video, 1 English, 2 Russian, 3 German forced.
    const std::vector<StreamFacts> streams = {Video(1), Subtitle("eng"), Subtitle("rus"), Subtitle("ger", false, true)};
    StreamPreferences preferences;
    preferences.audioLanguages = {"rus"};
    EXPECT_EQ(ChooseSubtitleStream(streams, preferences), 2);  // follows the audio languages
    preferences.subtitleLanguages = {"eng"};
    EXPECT_EQ(ChooseSubtitleStream(streams, preferences), 1);
    preferences.subtitleLanguages = {"fre"};
    EXPECT_EQ(ChooseSubtitleStream(streams, preferences), 3);  // forced
    preferences.subtitlesWanted = false;
    // With subtitlesWanted off the result is -1, even though a forced track exists.
    EXPECT_EQ(ChooseSubtitleStream(streams, preferences), -1);
}

TEST(LanguageNames, CodesAndNames)
{
    EXPECT_EQ(NormalizeLanguage("RUS"), "rus");
    // Two-letter codes map to the three-letter form, here the "ger" spelling; empty and unknown
    // two-letter input give "und".
    EXPECT_EQ(NormalizeLanguage("de"), "ger");
    EXPECT_EQ(NormalizeLanguage(""), "und");
    EXPECT_EQ(NormalizeLanguage("xx"), "und");
    EXPECT_EQ(NormalizeLanguage("tlh"), "tlh");  // unknown three-letter codes stay
    EXPECT_EQ(EnglishLanguageName("rus"), "Russian");
    EXPECT_EQ(EnglishLanguageName("fra"), "French");
    EXPECT_EQ(EnglishLanguageName("und"), "");
    EXPECT_TRUE(SameLanguage("ger", "deu"));
    EXPECT_FALSE(SameLanguage("eng", "rus"));
    // Spaces are trimmed, empty entries dropped and case lowered.
    EXPECT_EQ(SplitLanguageList(" rus,,ENG "), (std::vector<std::string>{"rus", "eng"}));
}

}  // namespace
