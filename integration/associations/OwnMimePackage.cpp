/*
 * Reads the MIME package compiled into the Qt resources and maps file extensions to the types it
 * defines. On the first OwnMimeTypeOf call, every mime-type element and the globs inside it are
 * scanned into a map, which is then kept. Lookups lower-case the extension first.
 */
#include "integration/associations/OwnMimePackage.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

namespace {

QHash<QString, QString> ReadGlobs()
{
    QHash<QString, QString> typeOfExtension;
    QXmlStreamReader xml(OwnMimePackage());
    QString type;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"mime-type") {
            type = xml.attributes().value("type").toString();
        } else if (xml.name() == u"glob") {
            const QString pattern = xml.attributes().value("pattern").toString();
            // Only "*.ext" patterns count, so "*.mts" gives the key "mts". A glob takes the type
            // of the last mime-type element read before it.
            if (pattern.startsWith("*.")) typeOfExtension.insert(pattern.mid(2), type);
        }
    }
    return typeOfExtension;
}

}  // namespace

QByteArray OwnMimePackage()
{
    QFile file(QStringLiteral(":/mime/") + kOwnMimePackageFile);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString OwnMimeTypeOf(const QString& ext)
{
    // A function-local static is initialised once, and the language makes that first
    // initialisation thread-safe, so the XML is parsed only once.
    static const QHash<QString, QString> typeOfExtension = ReadGlobs();
    return typeOfExtension.value(ext.toLower());
}
