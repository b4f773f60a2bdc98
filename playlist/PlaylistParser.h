#pragma once
// TPlaylistParser: expands a list of paths on a thread of its own. Every existing file, and
// every file found by walking an existing folder (hidden ones too, links followed, 512 levels
// below the given folder at most), goes to the receiver on the thread that made the parser,
// one at a time: the walk waits for the receiver to return. A receiver returning false ends the
// thread; so does Detach. The parser deletes itself when its thread ends.
//
// The receiver runs in the maker's event loop: that thread must never wait for the parser.
#include <QSet>
#include <QStringList>
#include <QThread>

#include <functional>

// Receives one path; false stops the expansion (a playlist that could not be read).
using TNewFileEvent = std::function<bool(const QString& fname)>;

class TPlaylistParser : public QThread {
    Q_OBJECT
public:
    static constexpr int kMaxDepth = 512;

    // Starts a parser for pllst, returning it; nullptr, starting nothing, when pllst is empty
    // or cllbck unset. Call on a thread with an event loop.
    static TPlaylistParser* Create(const QStringList& pllst, TNewFileEvent cllbck);

    // On the maker's thread: no more files reach the receiver, and the thread ends soon.
    void Detach();

protected:
    void run() override;

private:
    TPlaylistParser(const QStringList& pllst, TNewFileEvent cllbck);
    bool Hand(const QString& S);
    bool WalkFolder(const QString& folder, int depth);

    const QStringList playlist;
    TNewFileEvent fCallBack;        // touched on the maker's thread only
    QSet<QString> visitedFolders_;  // canonical paths, so folder link cycles end
};
