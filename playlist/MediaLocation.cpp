/*
 * Tells stream addresses from local paths: a scheme before "://" decides streams, a "file:" name
 * QUrl reads as local is a file URI, and titles and extensions come from a stream's decoded path.
 */
#include "playlist/MediaLocation.h"

#include "platform/address/StreamAddress.h"

#include <QFileInfo>
#include <QUrl>

namespace {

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
    // No "://", or one at the very start, means no scheme and so no stream.
    if (end <= 0) return false;
    return IsStreamScheme(name.left(end).toStdString());
}

bool IsPermittedAddress(const QString& name) { return IsPermittedAddress(name.toStdString()); }

QString OpenableName(const QString& name, const QDir& base)
{
    if (IsStreamAddress(name)) return IsPermittedAddress(name) ? name : QString();
    return QDir::cleanPath(base.absoluteFilePath(LocalName(name)));
}

QString LocalName(const QString& name)
{
    if (!name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return name;
    const QUrl url(name);
    // A name QUrl does not read as a local file stays as written.
    return url.isLocalFile() ? url.toLocalFile() : name;
}

QString AbsoluteName(const QString& name, const QDir& base)
{
    // A name that LocalName would change is a file URI, so it comes back unchanged.
    if (IsStreamAddress(name) || LocalName(name) != name) return name;
    // An absolute name comes back as it is; asked once, not twice (each asking builds a QFileInfo).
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
