#include "playlist/M3u.h"

#include "platform/text/ByteOrderMark.h"
#include "playlist/MediaLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Far beyond any list people keep (100,000 entries of 160 bytes), far below what hurts.
constexpr qint64 kMaxPlaylistBytes = 16 * 1024 * 1024;
constexpr qint64 kReadStepBytes = 64 * 1024;

// The bytes of a regular file of at most kMaxPlaylistBytes. Opened without blocking and checked
// on the opened file, so a FIFO or a device put there (or linked) is refused, never waited on
// or read without end.
std::optional<QByteArray> ReadPlaylistBytes(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxPlaylistBytes) return std::nullopt;
    // QIODevice::read(n) allocates all n bytes first: ask for the size the file gives, then go
    // on in steps for a file that grows or gives none (under /proc), up to the limit.
    QByteArray data;
    qint64 wanted = std::min<qint64>(status.st_size, kMaxPlaylistBytes) + 1;
    while (data.size() <= kMaxPlaylistBytes) {
        const QByteArray part = file.read(std::min<qint64>(wanted, kMaxPlaylistBytes + 1 - data.size()));
        if (part.isEmpty()) break;
        data += part;
        wanted = kReadStepBytes;
    }
    if (file.error() != QFileDevice::NoError || data.size() > kMaxPlaylistBytes) return std::nullopt;
    return data;
}

QString Decode(const QByteArray& data)
{
    const auto mark = ReadByteOrderMark(std::string_view(data.constData(), size_t(data.size())));
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (mark && mark->form == UnicodeForm::Utf16LE) encoding = QStringConverter::Utf16LE;
    if (mark && mark->form == UnicodeForm::Utf16BE) encoding = QStringConverter::Utf16BE;
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(QByteArrayView(data).sliced(mark ? qsizetype(mark->size) : 0));
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.sliced(start));
    return lines;
}

// Blanks and control characters, as the line test counts them.
QString TrimControls(const QString& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first].unicode() <= u' ') ++first;
    while (last > first && line[last - 1].unicode() <= u' ') --last;
    return line.sliced(first, last - first);
}

// "#EXTINF:seconds[ attributes],title": the title, or empty.
QString ExtinfTitle(const QString& line)
{
    if (!line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) return {};
    const qsizetype comma = line.indexOf(u',');
    return comma < 0 ? QString() : line.mid(comma + 1).trimmed();
}

}  // namespace

std::optional<QList<M3UEntry>> ReadM3U(const QString& path, bool* segments)
{
    if (segments) *segments = false;
    const std::optional<QByteArray> data = ReadPlaylistBytes(path);
    if (!data) return std::nullopt;
    return ParseM3U(*data, QFileInfo(path).absoluteDir(), segments);
}

QList<M3UEntry> ParseM3U(const QByteArray& bytes, const QDir& folder, bool* segments)
{
    if (segments) *segments = false;
    QList<M3UEntry> entries;
    QString title;
    for (const QString& line : SplitLines(Decode(bytes))) {
        const QString trimmed = TrimControls(line);
        if (trimmed.startsWith(u'#')) {
            if (segments && trimmed.startsWith(QLatin1String("#EXT-X-TARGETDURATION:"), Qt::CaseInsensitive))
                *segments = true;
            if (const QString extinf = ExtinfTitle(trimmed); !extinf.isEmpty()) title = extinf;
            continue;
        }
        if (trimmed.isEmpty()) continue;
        entries.append({AbsoluteName(LocalName(trimmed), folder), title});
        title.clear();
    }
    return entries;
}

qsizetype EntryWithLineBreak(const QStringList& entries)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].contains(u'\r') || entries[i].contains(u'\n')) return i;
    }
    return -1;
}

bool WriteM3U(const QString& path, const QStringList& entries, QString* error)
{
    if (const qsizetype broken = EntryWithLineBreak(entries); broken >= 0) {
        if (error) *error = QStringLiteral("entry %1 holds a line break").arg(broken + 1);
        return false;
    }
    QByteArray text("#EXTM3U\r\n");
    for (const QString& entry : entries) text += entry.toUtf8() + "\r\n";

    QSaveFile file(path);
    const bool ok =
        file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size() && file.commit();
    if (!ok && error) *error = file.errorString();
    return ok;
}
