#include "platform/instance/InstancePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

QString InstanceBase(const QString& name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("%1-%2").arg(name).arg(getuid()));
}

}  // namespace

QString ExecutableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString InstanceLockPath(const QString& name)
{
    return InstanceBase(name) + QLatin1String(".lock");
}

QString InstanceSocketPath(const QString& name)
{
    return InstanceBase(name) + QLatin1String(".socket");
}
