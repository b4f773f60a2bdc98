#pragma once
// TPlaylistParser: expands a list of names on a thread of its own. Each goes to the receiver on
// the thread that made the parser, one at a time (the walk waits for the receiver to return):
//   - a stream address as it is;
//   - an existing file (a file:// URI counts as its path) whatever its extension, except that an
//     M3U file (.m3u, .m3u8) is read here and its entries go over instead, each with its #EXTINF
//     title; playlists it names are read in turn, kMaxPlaylistDepth deep at most and each once
//     per named path, so one naming itself or a cycle of them ends. A local .m3u8 goes over as a
//     medium only when it declares HLS segments (#EXT-X-TARGETDURATION): those are pieces of one
//     medium, which only the engine's HLS reader plays as a whole;
//   - the media files of an existing folder, walked 512 levels deep at most (hidden ones too,
//     links followed, files the type tables do not know left out), playlists among them read;
//     in a file manager's order: its folders first, then its files, each in natural order
//     (NaturalLess).
// A name that is none of these is skipped. A playlist that cannot be read ends the batch, as does
// a receiver returning false and Detach. The parser deletes itself when its thread ends.
//
// The receiver runs in the maker's event loop: that thread must never wait for the parser.
#include <QSet>
#include <QStringList>
#include <QThread>

#include <functional>

// Receives one location (a local path or a stream address) and its title from a playlist
// (empty: none); false stops the expansion.
using TNewFileEvent = std::function<bool(const QString& fname, const QString& title)>;

class TPlaylistParser : public QThread {
    Q_OBJECT
public:
    static constexpr int kMaxDepth = 512;
    static constexpr int kMaxPlaylistDepth = 8;

    // Starts a parser for pllst, returning it; nullptr, starting nothing, when pllst is empty
    // or cllbck unset. Call on a thread with an event loop.
    static TPlaylistParser* Create(const QStringList& pllst, TNewFileEvent cllbck);

    // On the maker's thread: no more files reach the receiver, and the thread ends soon.
    void Detach();

protected:
    void run() override;

private:
    TPlaylistParser(const QStringList& pllst, TNewFileEvent cllbck);
    bool Hand(const QString& S, const QString& title = {});
    bool TakeFile(const QString& path, int playlistDepth = 0);
    bool ReadPlaylist(const QString& path, int depth);
    bool WalkFolder(const QString& folder, int depth);

    const QStringList playlist;
    TNewFileEvent fCallBack;        // touched on the maker's thread only
    QSet<QString> visitedFolders_;  // canonical paths, so folder link cycles end
    QSet<QString> readPlaylists_;   // canonical paths read for the current named path
};
