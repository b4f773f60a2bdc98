/*
 * Finds a song's cover bytes (embedded first, then a side file beside a local medium), decodes
 * them under a memory cap, stores a copy named by its hash in the cache folder, and draws a still
 * frame with the cover on the left and up to three text lines beside it. The functions share only
 * constants; each returns empty or null when its step fails, so the next step can fall back.
 */
#include "ui/main/SongCover.h"

#include "video/pictures/ReferencePictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <cstring>

namespace {

constexpr int kDecodeLimitMegabytes = 128;  // a 4096 x 4096 RGBA picture takes 64
constexpr const char* kSideCovers[] = {"cover.jpg", "folder.jpg", "cover.png", "folder.png"};

// The cover is centred in an 880-pixel square at (100, 100); text starts at x 1060 and stops 80
// pixels short of the right edge.
constexpr QRect kCoverBox{100, 100, 880, 880};
constexpr int kTextLeft = 1060;
constexpr int kTextMargin = 80;

QByteArray ReadSmallFile(const QString& path)
{
    QFile file(path);
    // Both the reported size and the bytes read are capped: a file that grew after the size check
    // yields only its first kMaxCoverBytes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCoverBytes) return {};
    return file.read(kMaxCoverBytes + 1).left(kMaxCoverBytes);
}

}  // namespace

QByteArray FindCover(const QString& medium, QByteArray embedded)
{
    // An oversized embedded picture is ignored, and side files are tried instead.
    if (!embedded.isEmpty() && embedded.size() <= kMaxCoverBytes) return embedded;
    const QFileInfo info(medium);
    // Addresses with a scheme, and anything that is not an existing regular file, get no side
    // cover.
    if (medium.contains(QLatin1String("://")) || !info.isFile()) return {};
    const QStringList names = info.dir().entryList(QDir::Files | QDir::Readable);
    // The outer loop over kSideCovers sets the order of preference; the first match that reads
    // non-empty wins, and an unreadable match falls through to the next name.
    for (const char* wanted : kSideCovers)
        for (const QString& name : names)
            if (name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0)
                if (QByteArray bytes = ReadSmallFile(info.dir().filePath(name)); !bytes.isEmpty()) return bytes;
    return {};
}

QImage DecodeCover(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The limit makes read fail rather than allocate beyond 128 MB; auto transform applies the
    // picture's stored orientation.
    reader.setAllocationLimit(kDecodeLimitMegabytes);
    reader.setAutoTransform(true);
    QImage picture;
    return reader.read(&picture) ? picture : QImage();
}

QString CacheCover(const QByteArray& bytes)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/orbisk";
    if (!QDir().mkpath(folder)) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The buffer is opened because format detection reads from it; the extension is the detected
    // format, such as "png", or "img" when none is found.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    const QString path = folder + "/cover-" + hash + "." + (format.isEmpty() ? "img" : QString::fromLatin1(format));
    // The same bytes always give the same SHA-1 name, so an existing file is reused unwritten;
    // QSaveFile writes aside and renames on commit, so a half-written cover never takes the name.
    if (!QFileInfo::exists(path)) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return {};
    }
    return QUrl::fromLocalFile(path).toString();
}

std::vector<uint8_t> ComposeSongFrame(const QImage& cover, const SongLines& lines)
{
    // Drawn at the reference size on black; without a cover the text moves left to the box's edge
    // at x 100.
    QImage frame(kReferenceWidth, kReferenceHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        int textLeft = kTextLeft;
        if (!cover.isNull()) {
            const QSize size = cover.size().scaled(kCoverBox.size(), Qt::KeepAspectRatio);
            const QRect target(kCoverBox.center() - QPoint(size.width() / 2, size.height() / 2), size);
            painter.drawImage(target, cover);
        } else {
            textLeft = kCoverBox.left();
        }
        struct Line {
            const QString& text;
            int pixels;
            QColor color;
        };
        // Baselines start at 380 and step by twice the pixel size: title 380, artist 524, album
        // 636; an empty line takes no space, so the next one moves up.
        int y = 380;
        for (const Line& line : {Line{lines.title, 72, Qt::white}, Line{lines.artist, 56, QColor(220, 220, 220)},
                                 Line{lines.album, 48, QColor(160, 160, 160)}}) {
            if (line.text.isEmpty()) continue;
            QFont font;
            font.setPixelSize(line.pixels);
            font.setBold(line.pixels == 72);
            painter.setFont(font);
            painter.setPen(line.color);
            const QFontMetrics metrics(font);
            // Long text is elided on the right: with a cover the width is 1920 - 1060 - 80 = 780
            // pixels.
            painter.drawText(textLeft, y,
                             metrics.elidedText(line.text, Qt::ElideRight, kReferenceWidth - textLeft - kTextMargin));
            y += line.pixels * 2;
        }
    }
    // The renderer's frames are bottom-up.
    std::vector<uint8_t> bytes(size_t(kReferenceStride) * kReferenceHeight);
    // Row 0 of the image becomes the buffer's last row; each copy takes kReferenceStride bytes
    // from one scan line.
    for (int row = 0; row < kReferenceHeight; ++row)
        std::memcpy(bytes.data() + size_t(kReferenceHeight - 1 - row) * kReferenceStride, frame.constScanLine(row),
                    size_t(kReferenceStride));
    return bytes;
}
