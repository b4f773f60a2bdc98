/*
 * Tests reading and writing of M3U playlists through ReadM3U, WriteM3U and EntryWithLineBreak,
 * using files built in temporary folders. Reading cases write raw bytes with WriteAll, call
 * ReadM3U and compare either the locations (via Locations) or whole entries with titles. Writing
 * cases call WriteM3U, compare the bytes got back with ReadAll, then read the file again as a
 * round trip. Failure cases check that ReadM3U gives no value for files it must not read, and that
 * a refused or failed save leaves the earlier bytes on disk.
 */
#include "playlist/M3u.h"

#include "tests/playlist/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Encodes each QChar as its 16-bit code unit in two bytes, with no byte order mark; the caller
// prepends the mark. For example, 'П' (U+041F) gives 0x04 0x1F big-endian and 0x1F 0x04
// little-endian.
QByteArray Utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// A file that cannot be opened yields a marker text rather than an empty array, so it never equals
// an expected empty or header-only content by accident.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The ASSERTs here only return from this helper; the failure is still recorded but the calling
// test goes on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// One absolute entry with non-ASCII letters and one relative entry, ended by CRLF, reused under
// every encoding in ReadsEntries.
const QString kLines = QStringLiteral("#EXTM3U\r\n/music/Песня.mp3\r\nclip.mkv\r\n");

// Keeps only the locations, so cases that do not care about #EXTINF titles can compare plain
// string lists.
QStringList Locations(const QList<M3UEntry>& entries)
{
    QStringList locations;
    for (const M3UEntry& entry : entries) locations.append(entry.location);
    return locations;
}

// "@" in an expected entry stands for the playlist's folder.
TEST(M3u, ReadsEntries)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList entries;
    } cases[] = {
        {"utf8 without mark", kLines.toUtf8(), {"/music/Песня.mp3", "@/clip.mkv"}},
        {"utf8 mark", "\xEF\xBB\xBF" + kLines.toUtf8(), {"/music/Песня.mp3", "@/clip.mkv"}},
        {"utf16 le mark", "\xFF\xFE" + Utf16(kLines, true), {"/music/Песня.mp3", "@/clip.mkv"}},
        {"utf16 be mark", "\xFE\xFF" + Utf16(kLines, false), {"/music/Песня.mp3", "@/clip.mkv"}},
        {"lf ends", "/a.mp3\n/b.mp3\n", {"/a.mp3", "/b.mp3"}},
        {"cr ends", "/a.mp3\r/b.mp3\r", {"/a.mp3", "/b.mp3"}},
        {"mixed ends, last unended", "/a.mp3\r\n/b.mp3\r/c.mp3\n/d.mp3", {"/a.mp3", "/b.mp3", "/c.mp3", "/d.mp3"}},
        {"empty lines between ends", "/a.mp3\r\n\r\n\n\r/b.mp3", {"/a.mp3", "/b.mp3"}},
        {"header, info, blank, entry, nested",
         "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n \t\r\n/music/a.mp3\r\nother.m3u8\r\n",
         {"/music/a.mp3", "@/other.m3u8"}},
        {"indented comment and control characters", "  #comment\r\n\x01\x02\r\n\t/a.mp3", {"/a.mp3"}},
        {"nested in any case", "/x/Other.M3U\r\nsub/list.m3u\r\n/a.mp3", {"/x/Other.M3U", "@/sub/list.m3u", "/a.mp3"}},
        {"relative entries", "sub/b.mp3\r\n../c.mp3\r\n", {"@/sub/b.mp3", "@/../c.mp3"}},
        {"blanks around trimmed", "  /a.mp3 \t\r\n b.mp3 \r\n", {"/a.mp3", "@/b.mp3"}},
        {"stream addresses as written",
         "http://host/a.webm\r\nHTTPS://host/live/b.m3u8?t=1\r\nrtsp://cam/1\r\nmms://radio\r\nudp://@:1234\r\n",
         {"http://host/a.webm", "HTTPS://host/live/b.m3u8?t=1", "rtsp://cam/1", "mms://radio", "udp://@:1234"}},
        {"file uris as paths", "file:///music/a%20b.mp3\r\n", {"/music/a b.mp3"}},
        {"empty file", "", {}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Every case rewrites this same file; opening with WriteOnly truncates it, so no bytes carry
    // over from the previous case.
    const QString path = dir.filePath("list.m3u");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        QStringList expected = c.entries;
        // A leading "@" becomes the temporary folder path, e.g. "@/clip.mkv" turns into
        // "<dir>/clip.mkv", while absolute paths and addresses stay as they are.
        expected.replaceInStrings(QRegularExpression("^@"), dir.path());
        const auto entries = ReadM3U(path);
        // Every case, the empty file included, must yield a value; an empty file gives an empty
        // list, not a failure.
        ASSERT_TRUE(entries.has_value());
        EXPECT_EQ(Locations(*entries), expected);
    }
}

// An #EXTINF title belongs to the entry after it, and only to that one.
TEST(M3u, ExtinfTitlesGoWithTheirEntries)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("list.m3u");
    WriteAll(path,
             "#EXTM3U\r\n"
             "#EXTINF:123,Artist - Title, with a comma\r\n/m/a.mp3\r\n"
             "/m/b.mp3\r\n"
             "#EXTINF:-1 tvg-id=\"x\",Радио\r\n#EXTVLCOPT:network-caching=1000\r\nhttp://host/live\r\n"
             "#EXTINF:10,Nested\r\n/m/other.m3u\r\n/m/c.mp3\r\n"
             "#EXTINF:5\r\n/m/d.mp3\r\n");
    const auto entries = ReadM3U(path);
    ASSERT_TRUE(entries.has_value());
    // Shows the pairing rules: the title is everything after the first comma of #EXTINF, an
    // #EXTVLCOPT line between #EXTINF and its entry does not break the pairing, an #EXTINF without
    // a comma gives an empty title, and an entry with no #EXTINF before it gets an empty title.
    const QList<M3UEntry> expected{{"/m/a.mp3", "Artist - Title, with a comma"},
                                   {"/m/b.mp3", ""},
                                   {"http://host/live", "Радио"},
                                   {"/m/other.m3u", "Nested"},
                                   {"/m/c.mp3", ""},
                                   {"/m/d.mp3", ""}};
    EXPECT_EQ(*entries, expected);
}

TEST(M3u, RelativeEntriesFollowThePlaylistNotTheCurrentFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("lists"));
    WriteAll(dir.filePath("lists/list.m3u"), "b.mp3\n");
    const QString current = QDir::currentPath();
    // The playlist is named by a relative path from a changed current folder, so resolving
    // relative entries against the current folder would give "<dir>/b.mp3" instead of
    // "<dir>/lists/b.mp3".
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const auto entries = ReadM3U("lists/list.m3u");
    // The current folder is restored before any ASSERT can leave the test early, so later tests do
    // not run from the temporary folder.
    QDir::setCurrent(current);
    ASSERT_TRUE(entries.has_value());
    EXPECT_EQ(Locations(*entries), QStringList{dir.filePath("lists/b.mp3")});
}

// None of these is waited on or read without end: a FIFO with no writer, a link to a device that
// never ends, a file past the size cap.
TEST(M3u, UnreadableFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Opening a FIFO with no writer for reading would block; ReadM3U must return no value instead
    // of waiting.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("a.m3u")).constData(), 0600), 0);
    // The link looks like a playlist file but reads without end.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("b.m3u")));
    QFile big(dir.filePath("big.m3u"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over the 16 MiB cap.
    ASSERT_TRUE(big.resize(16 * 1024 * 1024 + 1));  // sparse: no disk used
    big.close();
    // A missing file and the folder itself are refused as well.
    for (const QString& path : {dir.filePath("missing.m3u"), dir.path(), dir.filePath("a.m3u"), dir.filePath("b.m3u"),
                                dir.filePath("big.m3u")})
        EXPECT_FALSE(ReadM3U(path).has_value()) << path.toStdString();

    QFile largest(dir.filePath("largest.m3u"));
    ASSERT_TRUE(largest.open(QIODevice::WriteOnly));
    // Seven bytes of text, then zero-filled up to exactly 16 MiB: the cap is inclusive, so this
    // file is still read.
    ASSERT_TRUE(largest.write("/a.mp3\n") == 7 && largest.resize(16 * 1024 * 1024));
    largest.close();
    EXPECT_TRUE(ReadM3U(largest.fileName()).has_value()) << "16 MiB is still read";
}

TEST(M3u, SaveWritesHeaderAndPathsWithCrLf)
{
    const struct {
        const char* name;
        QStringList entries;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}, "#EXTM3U\r\n"},
        {"two", {"/music/a.mp3", "/films/Фильм.mkv"}, "#EXTM3U\r\n/music/a.mp3\r\n/films/Фильм.mkv\r\n"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("playlist.m3u");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The second case overwrites the file the first one wrote.
        ASSERT_TRUE(WriteM3U(path, c.entries));
        EXPECT_EQ(ReadAll(path), c.bytes);
        const auto entries = ReadM3U(path);
        ASSERT_TRUE(entries.has_value());
        // Reading the saved file back yields the same entries, the empty list included.
        EXPECT_EQ(Locations(*entries), c.entries);
    }
}

// A path with a line break would read back as two entries: nothing is written.
TEST(M3u, EntriesWithLineBreaksAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("playlist.m3u");
    const QByteArray old = "#EXTM3U\r\n/old.mp3\r\n";
    for (const QString& broken : {QStringLiteral("/m/two\nlines.mp3"), QStringLiteral("/m/cr\r.mp3")}) {
        const QStringList entries{"/m/a.mp3", broken, "/m/c.mp3"};
        // Returns the index of the first entry holding a CR or LF, here 1.
        EXPECT_EQ(EntryWithLineBreak(entries), 1);
        // The old bytes are restored before each attempt so the check at the end of the loop
        // compares against a known file.
        WriteAll(path, old);
        QString error;
        EXPECT_FALSE(WriteM3U(path, entries, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(path), old);
    }
    // A tab is not a line break, so -1 means no offending entry.
    EXPECT_EQ(EntryWithLineBreak({"/m/a.mp3", "/m/tab\t.mp3"}), -1);
}

// A save that fails leaves the old playlist and no temporary file behind.
TEST(M3u, FailedSaveKeepsTheOldFile)
{
    const struct {
        const char* name;
        // When prepare returns false the undo step still runs, so a half-made change is reverted
        // before the case is left out.
        bool (*prepare)(const QString& folder);  // false: the case cannot be made here
        void (*undo)(const QString& folder);
    } cases[] = {
        {"read-only folder",
         [](const QString& folder) {
             // Root ignores permission bits, so the case cannot be made as root; the folder gets
             // read and search rights but no write right, so no new file can be created in it.
             return geteuid() != 0 && QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
         },
         [](const QString& folder) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
         }},
        {"file size limit",
         [](const QString&) {
             // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending
             // the test process.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // A 16-byte soft limit; the old file was written before this, and the new content is
             // longer, so its write fails.
             limit.rlim_cur = 16;
             return setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         [](const QString&) {
             rlimit limit{};
             getrlimit(RLIMIT_FSIZE, &limit);
             // Raises the soft limit back to the hard limit so later writes in the process are not
             // cut short.
             limit.rlim_cur = limit.rlim_max;
             setrlimit(RLIMIT_FSIZE, &limit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    const QByteArray old = "#EXTM3U\r\n/old.mp3\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath("playlist.m3u");
        WriteAll(path, old);
        if (!c.prepare(dir.path())) {
            c.undo(dir.path());
            std::cout << "left out: " << c.name << " (permissions do not bind this user)\n";
            continue;
        }
        QString error;
        const bool saved = WriteM3U(path, {"/a/rather/long/path/to/new.mp3", "/another.mkv"}, &error);
        // Undone before the checks, so the folder is writable again for reading and for
        // QTemporaryDir to remove it, whatever the checks find.
        c.undo(dir.path());
        EXPECT_FALSE(saved);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadAll(path), old);
        // Hidden files are listed too, so a dot-named temporary file left by the failed save would
        // show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"playlist.m3u"});
    }
}

}  // namespace
