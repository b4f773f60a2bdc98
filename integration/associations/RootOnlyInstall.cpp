#include "integration/associations/RootOnlyInstall.h"

#include <QDir>
#include <QFileInfo>

bool RootOnlyEntry(const struct stat& entry)
{
    return entry.st_uid == 0 && (entry.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           (S_ISDIR(entry.st_mode) || S_ISREG(entry.st_mode));
}

QString RootOnlyInstallFault(const QString& program)
{
    const QString path = QDir::cleanPath(program);
    if (!QDir::isAbsolutePath(path)) return QStringLiteral("%1 is not an absolute path").arg(program);
    // A link anywhere in the path would make the rule depend on what it points to; the running
    // program's own path never holds one.
    if (QFileInfo(path).canonicalFilePath() != path) return QStringLiteral("%1 is reached through a link").arg(path);
    for (QString entry = path;; entry = QFileInfo(entry).path()) {
        struct stat status {};
        if (lstat(QFile::encodeName(entry).constData(), &status) != 0)
            return QStringLiteral("%1 cannot be examined").arg(entry);
        if (!RootOnlyEntry(status)) return QStringLiteral("%1 can be changed by a user other than root").arg(entry);
        if (entry == QLatin1String("/")) return {};
    }
}
