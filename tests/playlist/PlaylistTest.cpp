#include "playlist/frPlaylist.h"

#include "playlist/PlaylistParser.h"
#include "tests/playlist/QtPrinters.h"
#include "tests/playlist/WaitForParser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        for (int i = 1; i <= n; ++i) frame.Add(QStringLiteral("/m/%1.mp3").arg(i));
    }

    // The numbers of the entries opened, from /m/N.mp3.
    QList<int> OpenedNumbers() const
    {
        QList<int> numbers;
        for (const QString& path : opened) numbers.append(QFileInfo(path).completeBaseName().toInt());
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

// Whatever reaches Add was named or found as media: it becomes an entry, titled from its name, a
// stream's address or the playlist's title. Streams are left to the engine, not the informator.
TEST_F(Playlist, AddTakesFilesAndStreams)
{
    const struct {
        const char* path;
        const char* title;
        const char* name;
        const char* ext;
        bool stream;
    } cases[] = {
        {"/films/Film.MKV", "", "Film", "MKV", false},
        {"/films/film.mkv", "", "film", "mkv", false},
        {"/films/a.b.mpeg-ts", "", "a.b", "mpeg-ts", false},
        {"clip.txt", "", "clip", "txt", false},
        {"/films/archive.mp4.zip", "", "archive.mp4", "zip", false},
        {"/music/a.mp3", "Artist - Song", "Artist - Song", "mp3", false},
        {"http://host:8080/live/Film%20One.webm?token=1", "", "Film One.webm", "webm", true},
        {"rtsp://camera/", "", "camera", "", true},
        {"https://host/radio", "Радио", "Радио", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const qsizetype before = frame.Items().Count();
        EXPECT_TRUE(frame.Add(c.path, QString::fromUtf8(c.title)));
        ASSERT_EQ(frame.Items().Count(), before + 1);
        const TPlayListItem item = frame.Items().Item(before);
        EXPECT_EQ(item.FilePath, c.path);
        EXPECT_EQ(item.name, QString::fromUtf8(c.name));
        EXPECT_EQ(item.ext, c.ext);
        EXPECT_FALSE(item.played);
        EXPECT_EQ(item.mediainfo, c.stream);
        EXPECT_EQ(item.duration, 0);
    }
    EXPECT_EQ(frame.VT->model()->rowCount(), frame.Items().Count());
    EXPECT_TRUE(opened.isEmpty());
}

// The engine's length reaches the entry playing, only when it is the medium that was opened.
TEST_F(Playlist, TheEnginesLengthFillsTheCurrentEntry)
{
    frame.Add("http://host/a.webm");
    frame.Add("http://host/b.webm");
    frame.Play(1);
    frame.LengthKnown("http://host/a.webm", 0.5);
    EXPECT_EQ(frame.Items().Item(0).duration, 0);
    EXPECT_EQ(frame.Items().Item(1).duration, 0);
    frame.LengthKnown("http://host/b.webm", 0.25);
    EXPECT_EQ(frame.Items().Item(1).duration, 0.25);
}

// An entry that could not be played, with nothing playing, hands over to the next one; a round in
// which every entry failed ends, also with repeat on.
TEST_F(Playlist, GoesOnPastEntriesThatCannotBePlayed)
{
    const struct {
        const char* name;
        bool loop;
        int start;  // from 1
        QSet<int> failing;
        QList<int> numbers;
    } cases[] = {
        {"one bad among good", false, 2, {2}, {2, 3}},
        {"bad at the end wraps", false, 3, {3}, {3, 1}},
        {"every one bad, repeat on", true, 2, {1, 2, 3}, {2, 3, 1}},
        {"every one bad", false, 2, {1, 2, 3}, {2, 3, 1}},
        {"the rest played already", false, 1, {3}, {1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrPlaylist playlist;
        QList<int> numbers;
        playlist.openFile = [&](const QString& path) {
            const int number = QFileInfo(path).completeBaseName().toInt();
            numbers.append(number);
            return !c.failing.contains(number);
        };
        for (int i = 1; i <= 3; ++i) playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
        playlist.loop = c.loop;
        playlist.Play(c.start - 1);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        if (c.start == 1) {  // the end of 1, then of 2, as the main window calls Next
            playlist.Next();
            playlist.Next();
            for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
        }
        EXPECT_EQ(numbers, c.numbers);
    }
}

// Only the round's first failure is the window's to tell; the others are counted and told once
// when the round ends: by itself, when something plays, or by the user.
TEST_F(Playlist, ARoundOfFailuresIsToldOnceWithItsCount)
{
    const struct {
        const char* name;
        QSet<int> failing;
        int endAfterOpens;  // EndRound after this many openings; 0: never
        QList<int> numbers;
        QList<qsizetype> told;
    } cases[] = {
        {"every one bad", {1, 2, 3, 4, 5}, 0, {1, 2, 3, 4, 5}, {5}},
        {"bad ones, then one plays", {1, 2, 3}, 0, {1, 2, 3, 4}, {3}},
        {"one bad, then one plays", {1}, 0, {1, 2}, {}},
        {"ended by the user", {1, 2, 3, 4, 5}, 3, {1, 2, 3}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfrPlaylist playlist;
        QList<int> numbers;
        QList<bool> walking;
        QList<qsizetype> told;
        playlist.openFile = [&](const QString& path) {
            numbers.append(QFileInfo(path).completeBaseName().toInt());
            walking.append(playlist.WalkingOnAfterFailure());
            if (numbers.size() == c.endAfterOpens)
                QMetaObject::invokeMethod(&playlist, &TfrPlaylist::EndRound, Qt::QueuedConnection);
            return !c.failing.contains(numbers.last());
        };
        playlist.roundFailed = [&](qsizetype failed) { told.append(failed); };
        for (int i = 1; i <= 5; ++i) playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
        playlist.Play(0);
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(walking.value(0, true), false) << "the first failure is the window's";
        EXPECT_EQ(walking.count(true), numbers.size() - 1);
        EXPECT_FALSE(playlist.WalkingOnAfterFailure());
    }
}

// Files, addresses and titles of a playlist, read through the parser.
TEST_F(Playlist, ParseListReadsPlaylistFiles)
{
    const QString a = Write("a.mp3", {});
    const QString list = Write("clip.M3U",
                               "#EXTM3U\r\n#EXTINF:3,Song A\r\na.mp3\r\nsub/b.mkv\r\n"
                               "#EXTINF:-1,Live\r\nhttp://host/live/s.webm\r\nother.m3u\r\n");
    WaitForParser(frame.ParseList({list}, false));
    ASSERT_EQ(frame.Items().Count(), 3);
    EXPECT_EQ(frame.Items().Item(0).FilePath, a);
    EXPECT_EQ(frame.Items().Item(0).name, "Song A");
    EXPECT_EQ(frame.Items().Item(1).FilePath, dir.filePath("sub/b.mkv"));
    EXPECT_EQ(frame.Items().Item(1).name, "b");
    EXPECT_EQ(frame.Items().Item(2).FilePath, "http://host/live/s.webm");
    EXPECT_EQ(frame.Items().Item(2).name, "Live");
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
        for (int i = 1; i <= c.entries; ++i) playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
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
    for (qint64 idx : {qint64(-1), qint64(3), qint64(1) << 40}) frame.Play(idx);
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
        for (int i = 1; i <= 5; ++i) playlist.Add(QStringLiteral("/m/%1.mp3").arg(i));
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
    for (int i = 0; i < 4; ++i) frame.Prev();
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

    WaitForParser(frame.ParseList({dir.filePath("nothing.mp3"), a, dir.filePath("folder")}, true));
    EXPECT_EQ(frame.Items().Count(), 2);
    EXPECT_EQ(frame.Items().Item(0).FilePath, a);
    EXPECT_EQ(frame.Items().Item(1).FilePath, c);
    EXPECT_EQ(opened, QStringList{a});
    EXPECT_EQ(frame.Playeditem(), 0);

    WaitForParser(frame.ParseList({list, dir.path()}, false));
    ASSERT_EQ(frame.Items().Count(), 6);
    EXPECT_EQ(frame.Items().Item(2).FilePath, a);
    QStringList walked = frame.Paths().mid(3);
    walked.sort();
    EXPECT_EQ(walked, QStringList({a, a, dir.filePath("folder/c.mkv")}))
        << "the folder walk leaves b.txt out and reads the playlist in it";
    EXPECT_EQ(opened, QStringList{a});

    EXPECT_EQ(frame.ParseList({}, true), nullptr);
    EXPECT_EQ(frame.Items().Count(), 0);
    EXPECT_EQ(frame.VT->model()->rowCount(), 0);
}

// Special files never stall or swell the panel: a FIFO named as a playlist in a folder walk, a
// playlist linked to a device without end, a FIFO listed in a playlist. Only regular files count.
TEST_F(Playlist, SpecialFilesAreLeftOut)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("walk"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("walk/a.m3u")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("walk/b.m3u")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("c.mp4")).constData(), 0600), 0);
    const QString song = Write("walk/song.mp3", {});
    const QString list = Write("list.m3u", "c.mp4\r\n/dev/zero\r\nwalk\r\nwalk/song.mp3\r\n");

    WaitForParser(frame.ParseList(
        {dir.filePath("walk"), dir.filePath("walk/a.m3u"), dir.filePath("walk/b.m3u"), dir.filePath("c.mp4"), list},
        false));
    EXPECT_EQ(frame.Paths(), (QStringList{song, song}));
}

// A playlist that cannot be read ends its batch; what came before stays.
TEST_F(Playlist, UnreadablePlaylistEndsTheBatch)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("bad"));
    QFile big(dir.filePath("bad/big.m3u"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(64 * 1024 * 1024));  // sparse
    big.close();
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
    WaitForParser(other.ParseList({path}, false));
    ASSERT_EQ(other.Items().Count(), 2);
    EXPECT_EQ(other.Items().Item(1).FilePath, "/m/2.mp3");
}

}  // namespace
