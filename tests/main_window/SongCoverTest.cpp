// The song picture's pieces: which cover is taken, that damaged or huge pictures decode to nothing
// (and quickly), and the cover's copy in the cache folder.
#include "ui/main/SongCover.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QByteArray Png(QColor color, QSize size = {8, 8})
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

uint32_t Crc32(const QByteArray& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= uint8_t(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBigEndian(QByteArray& bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (24 - 8 * i));
}

// A valid PNG whose header claims 40000 x 40000 pixels: 6 GB once decoded.
QByteArray HugePng()
{
    QByteArray bytes = Png(Qt::red);
    // Signature (8), IHDR length and type (8), then width and height; the chunk's CRC after its 13 bytes.
    PutBigEndian(bytes, 16, 40000);
    PutBigEndian(bytes, 20, 40000);
    PutBigEndian(bytes, 29, Crc32(bytes.mid(12, 17)));
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(SongCoverTest, DecodesPicturesAndNothingFromDamagedOrHugeOnes)
{
    const struct {
        const char* name;
        QByteArray bytes;
        bool decoded;
    } cases[] = {
        {"png", Png(Qt::red), true},
        {"garbage", QByteArray(4096, 'x'), false},
        {"truncated", Png(Qt::red).left(40), false},
        {"huge", HugePng(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(!DecodeCover(c.bytes).isNull(), c.decoded) << c.name;
}

TEST(SongCoverTest, TakesTheEmbeddedPictureElseOneBesideTheFileInAnyCase)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString song = folder.filePath("song.mp3");
    Write(song, "not read");
    const QByteArray embedded = Png(Qt::red);
    EXPECT_EQ(FindCover(song, {}), QByteArray()) << "no picture anywhere";

    Write(folder.filePath("FOLDER.PNG"), Png(Qt::green));
    EXPECT_EQ(FindCover(song, {}), Png(Qt::green));
    Write(folder.filePath("Cover.Jpg"), Png(Qt::blue));  // cover.jpg comes before folder.png
    EXPECT_EQ(FindCover(song, {}), Png(Qt::blue));
    EXPECT_EQ(FindCover(song, embedded), embedded);
    EXPECT_EQ(FindCover("http://127.0.0.1:1/" + song, {}), QByteArray()) << "a stream has no folder";

    // A picture too large to be a cover is passed over.
    Write(folder.filePath("Cover.Jpg"), QByteArray(kMaxCoverBytes + 1, 'x'));
    EXPECT_EQ(FindCover(song, {}), Png(Qt::green));
}

TEST(SongCoverTest, CachesEachCoverOnceUnderItsHash)
{
    QTemporaryDir cache;
    ASSERT_TRUE(cache.isValid());
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString red = CacheCover(Png(Qt::red));
    const QString blue = CacheCover(Png(Qt::blue));
    EXPECT_EQ(CacheCover(Png(Qt::red)), red);
    EXPECT_NE(red, blue);
    ASSERT_TRUE(red.startsWith("file://" + cache.path() + "/orbisk/cover-")) << red.toStdString();
    EXPECT_TRUE(red.endsWith(".png")) << red.toStdString();
    QFile copy(QUrl(red).toLocalFile());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), Png(Qt::red));
    EXPECT_EQ(QDir(cache.path() + "/orbisk").entryList(QDir::Files).size(), 2);
    qunsetenv("XDG_CACHE_HOME");
}

TEST(SongCoverTest, TheFrameHoldsTheCoverAtTheLeftBottomUp)
{
    QImage cover(10, 10, QImage::Format_RGB32);
    cover.fill(Qt::red);
    const std::vector<uint8_t> frame = ComposeSongFrame(cover, {"Title", "Artist", "Album"});
    ASSERT_EQ(frame.size(), size_t(1920 * 4 * 1080));
    // The cover's box is 100..980 across and down; the frame's rows run from the bottom.
    const auto pixel = [&](int x, int y) { return frame.data() + size_t(1079 - y) * 1920 * 4 + size_t(x) * 4; };
    EXPECT_EQ(pixel(500, 500)[2], 255);  // red
    EXPECT_EQ(pixel(500, 500)[0], 0);
    EXPECT_EQ(pixel(500, 1050)[2], 0) << "black below the cover";
}

}  // namespace
