/*
 * Tests BuildOpenFilter, which joins group labels and per-type descriptions with their masks into
 * one "|"-separated text of description and mask pairs. The default call uses Russian labels; the
 * second test passes its own labels and checks the structure by counting pieces. Group entries
 * list every mask of their group, each ended by ";", while each type entry holds a single mask.
 */
#include "playlist/OpenFilter.h"

#include "playlist/MediaTypes.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(OpenFilter, RussianByDefault)
{
    const QString filter = BuildOpenFilter();
    // The combined media group comes first and lists the video masks, then the audio ones.
    EXPECT_TRUE(filter.startsWith(QStringLiteral("Медиафайлы|*.3gp;*.asf;*.avchd;")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.weba;*.m3u;|Видеофайлы|*.3gp;")));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.y4m;|3GP контейнер|*.3gp|ASF видеопоток|*.asf|")));
    EXPECT_TRUE(filter.contains(QStringLiteral("YUV4MPEG видео|*.y4m|Аудиофайлы|*.3ga;*.3gpp;")));
    // The end of the text holds every audio type in table order and then the catch-all "All|*.*"
    // pair.
    EXPECT_TRUE(filter.endsWith(QStringLiteral("*.m3u;|3GP контейнер|*.3ga|3GP контейнер|*.3gpp|") +
                                QStringLiteral("ADTS AAC аудиопоток|*.aac|AC-3 аудиопоток|*.ac3|") +
                                QStringLiteral("Аудио IFF|*.aiff|PCM аудио A-law|*.alaw|") +
                                QStringLiteral("3GPP AMR аудио|*.amr|Monkeys Audio|*.ape|") +
                                QStringLiteral("AMR Wide audio|*.awb|Apple CAF аудиоформат|*.caf|") +
                                QStringLiteral("DTS аудиопоток|*.dts|DTS-HD аудиопоток|*.dtshd|") +
                                QStringLiteral("E-AC-3 аудиопоток|*.eac3|FLAC аудиозапись|*.flac|") +
                                QStringLiteral("M4A аудиозапись|*.m4a|MPEG2/3 аудиозапись|*.mp3|") +
                                QStringLiteral("Musepack|*.mpc|Musepack SV8|*.mpc8|OGG Аудио|*.ogg|") +
                                QStringLiteral("Real audio|*.ra|Speex audio|*.spx|TTA (Trueaudio)|*.tta|") +
                                QStringLiteral("Waveform Audio|*.wav|WavePack аудиозапись|*.wv|") +
                                QStringLiteral("PlayStation аудиозапись|*.xa|Windows Media X audio|*.xwma|") +
                                QStringLiteral("Opus аудиозапись|*.opus|OGG Аудио|*.oga|Matroska аудио|*.mka|") +
                                QStringLiteral("Windows Media Audio|*.wma|M4B аудиокнига|*.m4b|Аудио IFF|*.aif|") +
                                QStringLiteral("Аудио IFF-C|*.aifc|MPEG1/2 аудиозапись|*.mp2|WEBM аудио|*.weba|") +
                                QStringLiteral("M3U Плейлист|*.m3u|All|*.*")));
}

// Every piece of the filter is a description followed by its masks: all, video, each video
// type, audio, each audio type, every file.
TEST(OpenFilter, PairsOfDescriptionAndMasks)
{
    const qsizetype video = qsizetype(VideoTypes.size()), audio = qsizetype(AudioTypes.size());
    // Each label carries its own trailing "|", so splitting on "|" gives one piece for each
    // description and each mask list.
    const QStringList parts = BuildOpenFilter({"Mediafiles|", "Video|", "Audio|"}).split(u'|');
    // With 49 video and 36 audio types this is 2 * (1 + 1 + 49 + 1 + 36 + 1) = 178 pieces.
    ASSERT_EQ(parts.size(), 2 * (1 + 1 + video + 1 + audio + 1));
    EXPECT_EQ(parts[0], "Mediafiles");
    // Every mask in a group list ends with ";", so the count of ";" equals the number of types it
    // holds.
    EXPECT_EQ(parts[1].count(u';'), video + audio);
    EXPECT_EQ(parts[2], "Video");
    EXPECT_EQ(parts[3].count(u';'), video);
    EXPECT_EQ(parts[4], QString::fromUtf8(VideoTypes[0].Desc));
    EXPECT_EQ(parts[5], "*.3gp");
    // The audio label sits after the media pair, the video pair and 49 type pairs: index 2 * (49 +
    // 2) = 102.
    EXPECT_EQ(parts[2 * (video + 2)], "Audio");
    EXPECT_EQ(parts[2 * (video + 2) + 1].count(u';'), audio);
    EXPECT_EQ(parts[parts.size() - 2], "All");
    EXPECT_EQ(parts.last(), "*.*");
}

}  // namespace
