/*
 * Both functions resolve the path with ConfinedTarget first and then open only the resolved name,
 * so the roots check and the read or write see the same file. A missing file reads as empty, which
 * lets callers treat an absent mimeapps.list as a blank one.
 */
#include "integration/associations/ConfinedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// canonicalFilePath is empty for a folder that does not exist yet, so the cleaned absolute path
// stands in and a root not yet created can still be compared.
QString Canonical(const QString& folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

// The file that path really names, when it lies inside a root; links are resolved to the end, and
// a link that leads nowhere is refused.
std::optional<QString> ConfinedTarget(const QString& path, const QStringList& roots)
{
    const QFileInfo file(path);
    QString target;
    if (file.isSymLink()) {
        target = file.canonicalFilePath();
        if (target.isEmpty()) return std::nullopt;
    } else {
        // A file that is not a link need not exist: its folder is resolved and the bare name
        // appended, so a file can be checked before it is first written.
        target = Canonical(file.absolutePath()) + '/' + file.fileName();
    }
    for (const QString& root : roots) {
        // The trailing '/' keeps a sibling such as /etc/xdgx from matching the root /etc/xdg.
        if (target.startsWith(Canonical(root) + '/')) return target;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QByteArray> ReadConfined(const QString& path, const QStringList& roots)
{
    const auto target = ConfinedTarget(path, roots);
    if (!target) return std::nullopt;
    QFile file(*target);
    if (!file.exists()) return QByteArray();
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool WriteConfined(const QString& path, const QByteArray& contents, const QStringList& roots)
{
    // The folder is made before resolving, so the target's parent resolves to its real path.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const auto target = ConfinedTarget(path, roots);
    if (!target) return false;
    QSaveFile file(*target);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(contents);
    return file.commit();
}
