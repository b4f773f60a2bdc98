/*
 * The lookup uses the name "file." + ext, so only the database's glob patterns decide; when both
 * the database and OwnMimeTypeOf know nothing of the extension, the result is an empty list.
 */
#include "integration/associations/ExtensionMimeTypes.h"

#include "integration/associations/OwnMimePackage.h"

#include <QMimeDatabase>

QStringList MimeTypesOfExtension(const QString& ext)
{
    QStringList all;
    QStringList media;
    for (const QMimeType& type : QMimeDatabase().mimeTypesForFileName("file." + ext)) {
        all << type.name();
        if (type.name().startsWith("audio/") || type.name().startsWith("video/")) media << type.name();
    }
    if (!media.isEmpty()) return media;
    if (!all.isEmpty()) return all;
    const QString own = OwnMimeTypeOf(ext);
    return own.isEmpty() ? QStringList() : QStringList{own};
}
