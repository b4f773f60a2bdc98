#pragma once
// The MIME types that name files with an extension: an XDG association is made per type, so an
// extension is ours when each of its types is.
#include <QString>
#include <QStringList>

// The types the MIME database gives "*." + ext (no dot): its audio and video types when it has
// any (a ".ts" file is a transport stream, not a translation), else all; when it has none, the
// type of our own package. Empty when neither knows the extension.
QStringList MimeTypesOfExtension(const QString& ext);
