/*
 * Tests filling playlist entries with file information from the system MediaInfo library, both by
 * one direct ExamineEntries pass and by a TPlaylistInformator thread, against fixture files named
 * by ORBISK_FIXTURES. The fixture loads the library, builds the list in the order of media so
 * positions match, and ExpectExamined checks each entry's flag and duration. Further tests check
 * that a stored result carrying an old generation is dropped after a clear, and that a missing
 * library path is not loaded.
 */
#include "playlist/PlaylistInformator.h"

#include "playlist/MediaInfoLibrary.h"
#include "tests/playlist/QtPrinters.h"

#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Durations are kept as a fraction of a day; multiplying by this gives milliseconds, e.g. 5 s is 5
// / 86400 day, back to 5000 ms.
constexpr double kMsPerDay = 86'400'000.0;

TPlayListItem Entry(const QString& path)
{
    TPlayListItem item;
    item.FilePath = path;
    return item;
}

// Fixture files and their playing times in seconds; 0: not openable, left unexamined.
struct Media {
    QString path;
    double seconds;
};

class PlaylistInformator : public testing::Test {
protected:
    // A GTEST_SKIP in SetUp skips the test body, so no test runs without fixtures or the library.
    void SetUp() override
    {
        const QByteArray fixtures = qgetenv("ORBISK_FIXTURES");
        if (fixtures.isEmpty()) GTEST_SKIP() << "ORBISK_FIXTURES is not set";
        // The system's library: tests do not run beside the program's Filters folder.
        if (!LoadMediaInfoLibrary(kMediaInfoLibrary))
            GTEST_SKIP() << kMediaInfoLibrary << " cannot be loaded: no file information";
        const QDir dir(QString::fromLocal8Bit(fixtures));
        media = {{dir.filePath("h264_aac.mp4"), 5},
                 {dir.filePath("missing.mkv"), 0},
                 {dir.filePath("mpeg2.ts"), 4},
                 {dir.filePath("tone_1khz.wav"), 3},
                 {dir.filePath("vp9_opus.webm"), 4}};
        // Appended in the order of media, so list index i and media[i] describe the same file.
        for (const Media& m : media) list.Append(Entry(m.path));
    }

    void ExpectExamined()
    {
        ASSERT_EQ(list.Count(), qsizetype(media.size()));
        for (qsizetype i = 0; i < list.Count(); ++i) {
            const TPlayListItem item = list.Item(i);
            SCOPED_TRACE(item.FilePath.toStdString());
            EXPECT_EQ(item.mediainfo, media[i].seconds > 0);
            // Allows 150 ms either way between the measured duration and the expected seconds; an
            // unopened file must stay at 0.
            EXPECT_NEAR(item.duration * kMsPerDay, media[i].seconds * 1000, 150);
        }
    }

    // Polled by the thread test; it returns true once every openable file has its information,
    // ignoring the missing one.
    bool AllOpenableExamined() const
    {
        for (qsizetype i = 0; i < list.Count(); ++i) {
            if (media[i].seconds > 0 && !list.Item(i).mediainfo) return false;
        }
        return true;
    }

    std::vector<Media> media;
    TPlayListItems list;
};

TEST_F(PlaylistInformator, OnePassFillsDurationsAndLeavesMissingFiles)
{
    // SetUp has loaded the library by now, so the pointer is not null here.
    const MediaInfoFunctions& mi = *MediaInfoLibrary();
    void* handle = mi.New();
    // Never set, so the pass examines every entry.
    const std::atomic<bool> stop{false};
    ExamineEntries(list, handle, stop);
    mi.Delete(handle);
    ExpectExamined();
}

TEST_F(PlaylistInformator, ThreadFillsDurationsUntilDestroyed)
{
    {
        // The informator lives only in this block; leaving it destroys the thread before
        // ExpectExamined reads the list, after waiting up to 60 seconds for all openable files.
        TPlaylistInformator informator(list);
        EXPECT_TRUE(QTest::qWaitFor([this] { return AllOpenableExamined(); }, 60'000));
    }
    ExpectExamined();
}

TEST(PlaylistItems, ResultAfterAClearIsDropped)
{
    TPlayListItems list;
    list.Append(Entry("/m/a.mp3"));
    list.Append(Entry("/m/b.mp3"));
    quint64 generation = 0;
    // Hands out the path at index 1 together with the list's current generation, which StoreInfo
    // later checks.
    ASSERT_EQ(list.PathToExamine(1, &generation), std::optional<QString>("/m/b.mp3"));

    const struct {
        const char* name;
        void (*change)(TPlayListItems&);
    } cases[] = {
        {"cleared", [](TPlayListItems& l) { l.Clear(); }},
        {"cleared and refilled",
         [](TPlayListItems& l) {
             l.Clear();
             l.Append(Entry("/m/c.mp3"));
             l.Append(Entry("/m/d.mp3"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(list);
        // A result stamped with the generation from before the clear is refused and marks nothing,
        // even when index 1 exists again after refilling.
        EXPECT_FALSE(list.StoreInfo(1, generation, 0.5));
        for (const TPlayListItem& item : list.Items()) EXPECT_FALSE(item.mediainfo);
    }
    // A fresh call takes the current generation, so the following store is accepted.
    list.PathToExamine(1, &generation);
    EXPECT_TRUE(list.StoreInfo(1, generation, 0.5));
    // Once index 1 holds its information it is no longer offered for examination.
    EXPECT_FALSE(list.PathToExamine(1, &generation).has_value());
}

TEST(MediaInfoBinding, MissingLibraryIsNotLoaded)
{
    // The check needs a process in which no library has been loaded yet.
    if (MediaInfoLibrary()) GTEST_SKIP() << "the library is already loaded in this process";
    EXPECT_FALSE(LoadMediaInfoLibrary("/nonexistent/libmediainfo.so.0"));
    EXPECT_EQ(MediaInfoLibrary(), nullptr);
}

}  // namespace
