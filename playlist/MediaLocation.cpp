#include "playlist/MediaLocation.h"

#include <QFileInfo>
#include <QUrl>

#include <array>

namespace {

// Those FFmpeg reads from, with the names people write ("mms").
constexpr std::array kStreamSchemes{"http", "https", "rtmp", "rtmps", "rtmpt", "rtmpts", "rtsp", "rtsps",
                                    "mms",  "mmsh",  "mmst", "ftp",   "udp",   "rtp",    "srt"};

QString LastPathPart(const QUrl& url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.endsWith(u'/')) path.chop(1);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

}  // namespace

bool IsStreamAddress(const QString& name)
{
    const qsizetype end = name.indexOf(QLatin1String("://"));
    if (end <= 0) return false;
    const QString scheme = name.left(end);
    for (const char* known : kStreamSchemes) {
        if (scheme.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString LocalName(const QString& name)
{
    if (!name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return name;
    const QUrl url(name);
    return url.isLocalFile() ? url.toLocalFile() : name;
}

QString AbsoluteName(const QString& name, const QDir& base)
{
    if (IsStreamAddress(name) || LocalName(name) != name || QDir::isAbsolutePath(name)) return name;
    return base.absoluteFilePath(name);
}

QString StreamTitle(const QString& address)
{
    const QUrl url(address);
    const QString part = LastPathPart(url);
    return part.isEmpty() ? url.host() : part;
}

QString StreamExtension(const QString& address)
{
    const QString part = LastPathPart(QUrl(address));
    const qsizetype dot = part.lastIndexOf(u'.');
    return dot < 0 ? QString() : part.mid(dot + 1);
}
