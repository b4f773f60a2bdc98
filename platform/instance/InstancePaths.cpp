/*
 * Finds a folder only the current user can enter, preferring XDG_RUNTIME_DIR and otherwise making
 * one in the temporary folder. It derives the lock, socket and links paths from one base name
 * inside it. Every path function searches again on each call and gives an empty path when no
 * private folder passes the check.
 */
#include "platform/instance/InstancePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString PrivateFolder(const QString& name)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("%1-%2").arg(name).arg(getuid()));
    // An existing one is taken only as it is: never widened, never followed.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // mkdir's result is ignored: whether it made the folder or found one, the check decides, so an
    // existing folder with mode 0755 gives an empty path.
    return IsPrivateFolder(own) ? own : QString();
}

QString InstanceBase(const QString& name)
{
    const QString folder = PrivateFolder(name);
    // For example, name "player" and uid 1000 give "<folder>/player-1000", to which callers append
    // ".lock", ".socket" or "-names".
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("%1-%2").arg(name).arg(getuid()));
}

}  // namespace

bool IsPrivateFolder(const QString& path)
{
    // O_NOFOLLOW makes open fail on a symbolic link, and fstat then checks the folder actually
    // opened.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat status {};
    const bool isPrivate = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == getuid() &&
                           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    ::close(fd);
    return isPrivate;
}

QString ExecutableName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

QString InstanceLockPath(const QString& name)
{
    const QString base = InstanceBase(name);
    return base.isEmpty() ? base : base + QLatin1String(".lock");
}

QString InstanceSocketPath(const QString& name)
{
    const QString base = InstanceBase(name);
    return base.isEmpty() ? base : base + QLatin1String(".socket");
}

QString InstanceLinksPath(const QString& name)
{
    const QString base = InstanceBase(name);
    return base.isEmpty() ? base : base + QLatin1String("-names");
}
