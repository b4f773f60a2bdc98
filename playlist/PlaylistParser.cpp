#include "playlist/PlaylistParser.h"

#include "playlist/M3u.h"
#include "playlist/MediaLocation.h"
#include "playlist/MediaTypes.h"
#include "playlist/NaturalOrder.h"

#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsHlsName(const QString& path) { return path.endsWith(QLatin1String(".m3u8"), Qt::CaseInsensitive); }

bool IsPlaylistFile(const QString& path)
{
    return path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive) || IsHlsName(path);
}

}  // namespace

TPlaylistParser* TPlaylistParser::Create(const QStringList& pllst, TNewFileEvent cllbck)
{
    if (pllst.isEmpty() || !cllbck) return nullptr;
    auto* parser = new TPlaylistParser(pllst, std::move(cllbck));
    connect(parser, &QThread::finished, parser, &QObject::deleteLater);
    parser->start();
    return parser;
}

TPlaylistParser::TPlaylistParser(const QStringList& pllst, TNewFileEvent cllbck)
    : playlist(pllst), fCallBack(std::move(cllbck))
{
}

void TPlaylistParser::Detach()
{
    fCallBack = nullptr;
    requestInterruption();
}

void TPlaylistParser::run()
{
    for (const QString& name : playlist) {
        readPlaylists_.clear();
        bool go = true;
        if (IsStreamAddress(name)) {
            go = Hand(name);
        } else {
            // Absolute, so that FFmpeg reads "concat:a" in the current folder as a file of that name.
            const QFileInfo info(LocalName(name));
            const QString path = info.absoluteFilePath();
            if (info.isFile()) go = TakeFile(path);
            else if (info.isDir()) go = WalkFolder(path.endsWith(u'/') ? path : path + u'/', 0);
        }
        if (!go) return;
    }
}

// The parser object lives on the maker's thread, so a blocking call on it runs the receiver
// there and brings its answer back.
bool TPlaylistParser::Hand(const QString& S, const QString& title)
{
    if (isInterruptionRequested()) return false;
    bool go = false;
    QMetaObject::invokeMethod(
        this, [this, &S, &title, &go] { go = fCallBack && fCallBack(S, title); }, Qt::BlockingQueuedConnection);
    return go;
}

bool TPlaylistParser::TakeFile(const QString& path, int playlistDepth)
{
    return IsPlaylistFile(path) ? ReadPlaylist(path, playlistDepth) : Hand(path);
}

// Entries are tried as named; only what exists and is no file (a folder, a device) is left out.
// A nested playlist past the depth, read before or unreadable is left out too.
bool TPlaylistParser::ReadPlaylist(const QString& path, int depth)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (depth > 0 && (depth >= kMaxPlaylistDepth || readPlaylists_.contains(canonical))) return true;
    readPlaylists_.insert(canonical);
    bool segments = false;
    const std::optional<QList<M3UEntry>> entries = ReadM3U(path, &segments);
    if (!entries) return depth > 0;
    if (segments && IsHlsName(path)) return Hand(path);
    for (const M3UEntry& entry : *entries) {
        bool go = true;
        if (IsStreamAddress(entry.location)) {
            go = Hand(entry.location, entry.title);
        } else {
            const QFileInfo info(entry.location);
            if (info.exists() && !info.isFile()) continue;
            go = IsPlaylistFile(entry.location) ? ReadPlaylist(entry.location, depth + 1)
                                                : Hand(entry.location, entry.title);
        }
        if (!go) return false;
    }
    return true;
}

bool TPlaylistParser::WalkFolder(const QString& folder, int depth)
{
    if (depth > kMaxDepth) return true;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visitedFolders_.contains(canonical)) return true;
    visitedFolders_.insert(canonical);

    QFileInfoList entries;
    QDirIterator listing(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (listing.hasNext()) {
        if (isInterruptionRequested()) return false;
        listing.next();
        entries.append(listing.fileInfo());
    }
    // As a file manager lists them: folders first, each group in natural order.
    std::sort(entries.begin(), entries.end(), [](const QFileInfo& a, const QFileInfo& b) {
        if (a.isDir() != b.isDir()) return a.isDir();
        return NaturalLess(a.fileName(), b.fileName());
    });
    for (const QFileInfo& entry : std::as_const(entries)) {
        if (isInterruptionRequested()) return false;
        const QString path = folder + entry.fileName();
        bool go = true;
        if (entry.isDir()) go = WalkFolder(path + u'/', depth + 1);
        else if (entry.isFile() && IsMediaFile(path)) go = TakeFile(path);
        if (!go) return false;
    }
    return true;
}
