#pragma once
// Our shared-mime-info package (resources/mime/orbisk-media.xml, compiled in): a type for each
// extension we play that the MIME database does not know.
#include <QByteArray>
#include <QString>

inline constexpr char kOwnMimePackageFile[] = "orbisk-media.xml";

QByteArray OwnMimePackage();

// Our type whose glob is "*." + ext, e.g. "video/x-orbisk-avchd"; empty when the package has none.
QString OwnMimeTypeOf(const QString& ext);
