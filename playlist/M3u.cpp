#include "playlist/M3u.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString Decode(const QByteArray& data)
{
    const auto starts = [&data](std::initializer_list<unsigned char> mark) {
        return data.size() >= qsizetype(mark.size())
               && std::equal(mark.begin(), mark.end(), data.begin(),
                             [](unsigned char m, char c) { return m == static_cast<unsigned char>(c); });
    };
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype markSize = 0;
    if (starts({0xEF, 0xBB, 0xBF})) {
        markSize = 3;
    } else if (starts({0xFF, 0xFE})) {
        encoding = QStringConverter::Utf16LE;
        markSize = 2;
    } else if (starts({0xFE, 0xFF})) {
        encoding = QStringConverter::Utf16BE;
        markSize = 2;
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder(QByteArrayView(data).sliced(markSize));
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start));
    return lines;
}

// Blanks and control characters, as the line test counts them.
QString TrimControls(const QString& line)
{
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && line[first].unicode() <= u' ')
        ++first;
    while (last > first && line[last - 1].unicode() <= u' ')
        --last;
    return line.sliced(first, last - first);
}

}  // namespace

std::optional<QStringList> ReadM3U(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    const QDir folder = QFileInfo(path).absoluteDir();
    QStringList entries;
    for (const QString& line : SplitLines(Decode(data))) {
        const QString trimmed = TrimControls(line);
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (line.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
            continue;
        entries.append(QDir::isRelativePath(line) ? folder.filePath(line) : line);
    }
    return entries;
}

bool WriteM3U(const QString& path, const QStringList& entries, QString* error)
{
    QByteArray text("#EXTM3U\r\n");
    for (const QString& entry : entries)
        text += entry.toUtf8() + "\r\n";

    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(text) == text.size() && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
