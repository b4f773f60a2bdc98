/*
 * Tests the video and audio extension tables and IsMediaFile: table sizes and chosen rows by
 * position, extension spelling, coverage of common extensions, English descriptions, and how a
 * path's extension is matched.
 */
#include "playlist/MediaTypes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <string>

namespace {

// Names one expected row: which table, the zero-based position in it, and the extension and
// description it must hold.
struct Row {
    const MediaType* table;
    std::size_t index;  // from 0
    std::string ext;
    std::string desc;
};

TEST(MediaTypes, TablesHoldTheirRowsInOrder)
{
    // The sizes are fixed, so adding or removing a row shifts the positions checked below and
    // fails here first.
    EXPECT_EQ(VideoTypes.size(), 49u);
    EXPECT_EQ(AudioTypes.size(), 36u);
    const Row rows[] = {
        {VideoTypes.data(), 0, "3gp", "3GP контейнер"},
        {VideoTypes.data(), 8, "cavsvideo", "Видеостандарт Китая"},
        {VideoTypes.data(), 26, "mov", "MPEG4/QuickTime видео"},
        {VideoTypes.data(), 31, "mpeg-ts", "MPEG2 TS видеопоток"},
        {VideoTypes.data(), 35, "ts", "MPEG2\\4 TS видеопоток"},
        {VideoTypes.data(), 41, "xmv", "Windows Media X"},
        {VideoTypes.data(), 42, "ogv", "OGG видео"},
        {VideoTypes.data(), 48, "y4m", "YUV4MPEG видео"},
        {AudioTypes.data(), 0, "3ga", "3GP контейнер"},
        {AudioTypes.data(), 15, "mp3", "MPEG2/3 аудиозапись"},
        {AudioTypes.data(), 21, "tta", "TTA (Trueaudio)"},
        {AudioTypes.data(), 26, "opus", "Opus аудиозапись"},
        {AudioTypes.data(), 34, "weba", "WEBM аудио"},
        {AudioTypes.data(), 35, "m3u", "M3U Плейлист"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ext);
        // Ext is compared by content against the std::string, not by pointer.
        EXPECT_EQ(row.table[row.index].Ext, row.ext);
        EXPECT_EQ(row.table[row.index].Desc, row.desc);
    }
}

TEST(MediaTypes, ExtensionsAreLowerCaseWithoutDots)
{
    const auto check = [](const auto& table) {
        for (const MediaType& type : table) {
            const QString ext = QString::fromUtf8(type.Ext);
            // An extension equal to its lower-case form has no upper-case letters; IsMediaFile
            // cases below expect upper-case paths to match anyway.
            EXPECT_EQ(ext, ext.toLower());
            EXPECT_FALSE(ext.contains(u'.')) << type.Ext;
        }
    };
    check(VideoTypes);
    check(AudioTypes);
}

// The extensions people have today, each once, with a description.
TEST(MediaTypes, TodaysExtensionsAreKnown)
{
    for (const char* ext : {"opus", "oga", "ogv", "mka", "mk3d", "wma", "m4b", "aif", "aifc", "mp2", "weba", "3g2",
                            "f4v", "m2t", "mxf", "y4m"}) {
        int rows = 0;
        for (const auto* table : {VideoTypes.data(), AudioTypes.data()}) {
            // The table pointer picks which size to walk, since both tables are handled by one
            // loop over raw pointers.
            const std::size_t size = table == VideoTypes.data() ? VideoTypes.size() : AudioTypes.size();
            for (std::size_t i = 0; i < size; ++i) {
                if (std::string(table[i].Ext) != ext) continue;
                ++rows;
                EXPECT_GT(std::string(table[i].Desc).size(), 2u) << ext;
            }
        }
        // Exactly one row across both tables: an extension listed as both video and audio, or
        // twice in one table, fails here.
        EXPECT_EQ(rows, 1) << ext;
        EXPECT_TRUE(IsMediaFile(QStringLiteral("/m/a.") + ext)) << ext;
    }
}

// The association window and the open dialog speak English too.
TEST(MediaTypes, EveryTypeIsDescribedInEnglish)
{
    // Matches any letter in the Cyrillic block U+0400 to U+04FF, which the English descriptions
    // must not contain.
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    const auto check = [&](const auto& table) {
        for (const MediaType& type : table) {
            EXPECT_FALSE(QString::fromUtf8(type.Description(true)).isEmpty()) << type.Ext;
            EXPECT_FALSE(QString::fromUtf8(type.Description(true)).contains(cyrillic)) << type.Ext;
            // Description(false) must give the Desc text itself; EXPECT_STREQ compares content,
            // not the pointers.
            EXPECT_STREQ(type.Description(false), type.Desc) << type.Ext;
        }
    };
    check(VideoTypes);
    check(AudioTypes);
}

TEST(MediaTypes, IsMediaFile)
{
    const struct {
        const char* path;
        bool media;
    } cases[] = {
        {"/films/VIDEO.MP4", true},
        {"/films/video.mp4", true},
        {"/films/video.mp4 ", false},
        {"/films/archive.mp4.zip", false},
        {"/films/clip.mpeg-ts", true},
        {"/films/clip.ts", true},
        {"/music/a.Flac", true},
        {"/music/list.M3U", true},
        {"/music/notes.txt", false},
        {"/music/mp3", false},
        {"/music/a.xmp3", false},
        {"relative.mkv", true},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsMediaFile(QString::fromUtf8(c.path)), c.media) << '"' << c.path << '"';
}

}  // namespace
