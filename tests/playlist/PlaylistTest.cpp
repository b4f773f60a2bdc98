#include "playlist/frPlaylist.h"

#include "playlist/PlaylistParser.h"
#include "tests/playlist/QtPrinters.h"
#include "tests/playlist/WaitForParser.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class Playlist : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        frame.openFile = [this](const QString& path) {
            opened.append(path);
            return true;
        };
    }

    // Entries /m/1.mp3 ... /m/n.mp3, nothing played.
    void AddEntries(int n)
    {
        for (int i = 1; i <= n; ++i)
            frame.Add(QStringLiteral("/m/%1.mp3").arg(i));
    }

    // The numbers of the entries opened, from /m/N.mp3.
    QList<int> OpenedNumbers() const
    {
        QList<int> numbers;
        for (const QString& path : opened)
            numbers.append(QFileInfo(path).completeBaseName().toInt());
        return numbers;
    }

    // What the main window does at each end of media, at most steps times.
    void PlayToTheEnd(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            if (!frame.haveToPlay()) {
                frame.ClearHaveToPlay();
                return;
            }
            frame.Next();
        }
    }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir dir;
    TfrPlaylist frame;
    QStringList opened;
};

TEST_F(Playlist, AddTakesMediaFilesOnly)
{
    const struct {
        const char* path;
        const char* name;  // nullptr: no entry
        const char* ext;
    } cases[] = {
        {"/films/Film.MKV", "Film", "MKV"},
        {"/films/film.mkv", "film", "mkv"},
        {"/films/a.b.mpeg-ts", "a.b", "mpeg-ts"},
        {"clip.txt", nullptr, nullptr},
        {"/films/video.mp4 ", nullptr, nullptr},
        {"/films/archive.mp4.zip", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const qsizetype before = frame.Items().Count();
        EXPECT_TRUE(frame.Add(c.path));
        if (!c.name) {
            EXPECT_EQ(frame.Items().Count(), before);
            continue;
        }
        ASSERT_EQ(frame.Items().Count(), before + 1);
        const TPlayListItem item = frame.Items().Item(before);
        EXPECT_EQ(item.FilePath, c.path);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.ext, c.ext);
        EXPECT_FALSE(item.played);
        EXPECT_FALSE(item.mediainfo);
        EXPECT_EQ(item.duration, 0);
    }
    EXPECT_EQ(frame.VT->model()->rowCount(), frame.Items().Count());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Playlist, AddReadsPlaylistFiles)
{
    const QString list = Write("clip.M3U", "#EXTM3U\r\n/m/a.mp3\r\nsub/b.mkv\r\nother.m3u\r\n");
    EXPECT_TRUE(frame.Add(list));
    ASSERT_EQ(frame.Items().Count(), 2);
    EXPECT_EQ(frame.Items().Item(0).FilePath, "/m/a.mp3");
    EXPECT_EQ(frame.Items().Item(1).FilePath, dir.filePath("sub/b.mkv"));
    EXPECT_FALSE(frame.Add(dir.filePath("missing.m3u")));
    EXPECT_EQ(frame.Items().Count(), 2);
}

TEST_F(Playlist, EmptyList)
{
    frame.Next();
    frame.Prev();
    frame.PlayRandom();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(frame.haveToPlay());
    frame.loop = true;
    EXPECT_TRUE(frame.haveToPlay());
}

// Starting entry `start` (from 1) by hand, then the calls in order: the entries opened.
TEST_F(Playlist, StepsAndWraps)
{
    const struct {
        const char* name;
        int entries;
        int start;
        void (TfrPlaylist::*step)();
        QList<int> numbers;
    } cases[] = {
        {"one entry, next", 1, 1, &TfrPlaylist::Next, {1, 1, 1}},
        {"one entry, prev", 1, 1, &TfrPlaylist::Prev, {1, 1, 1}},
        {"next wraps to the first", 3, 2, &TfrPlaylist::Next, {2, 3, 1}},
        {"prev wraps to the last", 3, 2, &TfrPlaylist::Prev, {2, 1, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrPlaylist playlist;
        QList<int> numbers;
        playlist.openFile = [&numbers](const QString& path) {
            numbers.append(QFileInfo(path).completeBaseName().toInt());
            return true;
        };
        for (int i = 1; i <= c.entries; ++i)
            playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
        playlist.Play(c.start - 1);
        (playlist.*c.step)();
        (playlist.*c.step)();
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST_F(Playlist, PlayOutsideTheListDoesNothing)
{
    AddEntries(3);
    frame.Play(1);
    for (qint64 idx : {qint64(-1), qint64(3), qint64(1) << 40})
        frame.Play(idx);
    EXPECT_EQ(frame.Playeditem(), 1);
    EXPECT_EQ(OpenedNumbers(), QList<int>{2});
}

TEST_F(Playlist, InOrderWithoutRepeatPlaysEachOnceFromTheStarted)
{
    AddEntries(5);
    frame.Play(2);
    PlayToTheEnd(20);
    EXPECT_EQ(OpenedNumbers(), (QList<int>{3, 4, 5, 1, 2}));
    EXPECT_EQ(frame.Items().Unplayed().size(), 5);  // marks cleared at the stop
}

TEST_F(Playlist, InOrderWithRepeatNeverStops)
{
    AddEntries(3);
    frame.loop = true;
    frame.Play(1);
    PlayToTheEnd(6);
    EXPECT_EQ(OpenedNumbers(), (QList<int>{2, 3, 1, 2, 3, 1, 2}));
}

// Shuffle plays every entry once a pass: once without repeat, pass after pass with it.
TEST_F(Playlist, ShufflePlaysEachEntryOncePerPass)
{
    const struct {
        const char* name;
        bool loop;
        int steps;
        int passes;
    } cases[] = {
        {"without repeat", false, 40, 1},
        {"with repeat", true, 5 * 4 - 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrPlaylist playlist;
        QList<int> numbers;
        playlist.openFile = [&numbers](const QString& path) {
            numbers.append(QFileInfo(path).completeBaseName().toInt());
            return true;
        };
        for (int i = 1; i <= 5; ++i)
            playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
        playlist.shuffle = true;
        playlist.loop = c.loop;
        playlist.PlayRandom();
        for (int i = 0; i < c.steps; ++i) {
            if (!playlist.haveToPlay()) {
                playlist.ClearHaveToPlay();
                break;
            }
            playlist.Next();
        }
        ASSERT_EQ(numbers.size(), 5 * c.passes);
        for (int pass = 0; pass < c.passes; ++pass) {
            const QList<int> block = numbers.mid(pass * 5, 5);
            EXPECT_EQ(QSet<int>(block.begin(), block.end()), (QSet<int>{1, 2, 3, 4, 5})) << "pass " << pass;
        }
    }
}

TEST_F(Playlist, PrevInShufflePicksAtRandom)
{
    AddEntries(4);
    frame.shuffle = true;
    for (int i = 0; i < 4; ++i)
        frame.Prev();
    const QList<int> numbers = OpenedNumbers();
    EXPECT_EQ(QSet<int>(numbers.begin(), numbers.end()), (QSet<int>{1, 2, 3, 4}));
}

// Files and folders through the parser: immediate replaces the list and starts the first entry
// that the batch appends; a later batch appends.
TEST_F(Playlist, ParseList)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder"));
    const QString a = Write("a.mp3", {});
    const QString c = Write("folder/c.mkv", {});
    Write("b.txt", {});
    const QString list = Write("list.m3u", "a.mp3\r\n");
    AddEntries(2);

    WaitForParser(frame.ParseList({dir.filePath("b.txt"), a, dir.filePath("folder")}, true));
    EXPECT_EQ(frame.Items().Count(), 2);
    EXPECT_EQ(frame.Items().Item(0).FilePath, a);
    EXPECT_EQ(frame.Items().Item(1).FilePath, c);
    EXPECT_EQ(opened, QStringList{a});
    EXPECT_EQ(frame.Playeditem(), 0);

    WaitForParser(frame.ParseList({list}, false));
    EXPECT_EQ(frame.Items().Count(), 3);
    EXPECT_EQ(frame.Items().Item(2).FilePath, a);
    EXPECT_EQ(opened, QStringList{a});

    EXPECT_EQ(frame.ParseList({}, true), nullptr);
    EXPECT_EQ(frame.Items().Count(), 0);
    EXPECT_EQ(frame.VT->model()->rowCount(), 0);
}

// A playlist that cannot be read ends its batch; what came before stays.
TEST_F(Playlist, UnreadablePlaylistEndsTheBatch)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("bad"));
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere.m3u"), dir.filePath("bad/broken.m3u")));
    const QString a = Write("a.mp3", {});
    const QString c = Write("c.mp3", {});
    WaitForParser(frame.ParseList({a, dir.filePath("bad"), c}, false));
    ASSERT_EQ(frame.Items().Count(), 1);
    EXPECT_EQ(frame.Items().Item(0).FilePath, a);
}

// The panel going away while a parser walks: the parser hands nothing more over and ends.
TEST_F(Playlist, DestroyedWhileParsing)
{
    const QStringList paths{Write("a.mp3", {}), Write("b.mp3", {})};
    auto* playlist = new TfrPlaylist;
    QPointer<TPlaylistParser> parser = playlist->ParseList(paths, true);
    ASSERT_TRUE(parser);
    delete playlist;
    WaitForParser(parser);
    EXPECT_TRUE(parser.isNull());
}

TEST_F(Playlist, SavesAndReadsBack)
{
    AddEntries(2);
    const QString path = dir.filePath("saved.m3u");
    ASSERT_TRUE(frame.SavePlaylist(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("#EXTM3U\r\n/m/1.mp3\r\n/m/2.mp3\r\n"));

    TfrPlaylist other;
    EXPECT_TRUE(other.ParsePlaylist(path));
    ASSERT_EQ(other.Items().Count(), 2);
    EXPECT_EQ(other.Items().Item(1).FilePath, "/m/2.mp3");
}

}  // namespace
