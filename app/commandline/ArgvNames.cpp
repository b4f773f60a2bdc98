/*
 * Turns argv into the program's argument list, decoding each argument as UTF-8. An argument after
 * the program path that fails to decode but names something stat can see is replaced by the path
 * of a symbolic link to it. LinkTo makes that link in a fresh folder of its own under the private
 * links folder, and names the link with the readable decoding of the last path component.
 */
#include "app/commandline/ArgvNames.h"

#include "platform/instance/InstancePaths.h"

#include <QFile>
#include <QStringDecoder>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A link to the file at raw, in a folder of its own under linkFolder, so that equal readable
// names never meet; empty when none could be made.
QString LinkTo(const QByteArray& raw, const QString& linkFolder)
{
    QByteArray target = raw;
    // A relative target is made absolute against the working folder, because a relative symlink
    // would be resolved against the link's own folder.
    if (!target.startsWith('/')) {
        char* folder = ::getcwd(nullptr, 0);
        if (!folder) return {};
        target = QByteArray(folder) + '/' + raw;
        std::free(folder);
    }
    const QByteArray links = QFile::encodeName(linkFolder);
    ::mkdir(links.constData(), 0700);
    // mkdir's result is not checked, since the folder may already exist; this ownership and mode
    // check decides instead.
    if (!IsPrivateFolder(linkFolder)) return {};
    QByteArray own = links + "/XXXXXX";
    // A new unique folder for every link, so two arguments whose decoded names are equal get
    // separate links.
    if (!::mkdtemp(own.data())) return {};
    QByteArray base = raw;
    while (base.endsWith('/')) base.chop(1);
    // Trailing slashes are stripped first, so "dir/" is named "dir" and not the empty string.
    QString name = QFile::decodeName(base.mid(base.lastIndexOf('/') + 1));
    // A bare "/", ".", ".." or an empty component yields no usable file name, so the link is
    // called "folder".
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) name = QStringLiteral("folder");
    const QByteArray link = own + '/' + QFile::encodeName(name);
    // If the link cannot be made, an empty result keeps the argument as Qt decoded it.
    if (::symlink(target.constData(), link.constData()) != 0) return {};
    return QFile::decodeName(link);
}

}  // namespace

QStringList ArgumentsFromArgv(int argc, const char* const argv[], const QString& linkFolder)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray raw(argv[i]);
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString text = utf8(raw);
        struct stat status {};
        // The program path at index 0 is never linked, and stat runs only for arguments whose
        // UTF-8 decoding failed.
        const bool unreadable = i > 0 && utf8.hasError() && ::stat(raw.constData(), &status) == 0;
        const QString link = unreadable ? LinkTo(raw, linkFolder) : QString();
        arguments << (link.isEmpty() ? text : link);
    }
    return arguments;
}
