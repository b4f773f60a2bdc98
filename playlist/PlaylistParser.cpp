#include "playlist/PlaylistParser.h"

#include <QDirIterator>
#include <QFileInfo>

TPlaylistParser* TPlaylistParser::Create(const QStringList& pllst, TNewFileEvent cllbck)
{
    if (pllst.isEmpty() || !cllbck)
        return nullptr;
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
    for (const QString& path : playlist) {
        const QFileInfo info(path);
        bool go = true;
        if (info.isFile())
            go = Hand(path);
        else if (info.isDir())
            go = WalkFolder(path.endsWith(u'/') ? path : path + u'/', 0);
        if (!go)
            return;
    }
}

// The parser object lives on the maker's thread, so a blocking call on it runs the receiver
// there and brings its answer back.
bool TPlaylistParser::Hand(const QString& S)
{
    if (isInterruptionRequested())
        return false;
    bool go = false;
    QMetaObject::invokeMethod(
        this, [this, &S, &go] { go = fCallBack && fCallBack(S); }, Qt::BlockingQueuedConnection);
    return go;
}

bool TPlaylistParser::WalkFolder(const QString& folder, int depth)
{
    if (depth > kMaxDepth)
        return true;
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visitedFolders_.contains(canonical))
        return true;
    visitedFolders_.insert(canonical);

    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        if (isInterruptionRequested())
            return false;
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const bool go = entry.isDir() ? WalkFolder(folder + entry.fileName() + u'/', depth + 1)
                                      : Hand(folder + entry.fileName());
        if (!go)
            return false;
    }
    return true;
}
