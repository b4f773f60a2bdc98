#pragma once
// M3U playlist files. Reading takes the encoding from a byte-order mark (UTF-8, UTF-16 LE or
// BE; UTF-8 without one) and lines ended by CR LF, LF or CR. Writing is UTF-8 without a mark,
// CR LF after every line.
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct M3UEntry {
    QString location;  // a local path or a stream address
    QString title;     // from the #EXTINF line before it; empty when there was none
    bool operator==(const M3UEntry&) const = default;
};

// The entries of the file at path, in order, each trimmed of blanks and control characters; a
// relative local entry is resolved against the playlist's own folder, a file:// URI becomes its
// path, a stream address stays as written. Left out: blank lines and lines beginning with "#"
// once trimmed; nested playlists stay entries. nullopt when the file cannot be opened or read, is
// no regular file (a FIFO, a device, also behind a link) or is larger than 16 MiB. *segments,
// when given, tells whether the file declares HLS media segments (#EXT-X-TARGETDURATION).
std::optional<QList<M3UEntry>> ReadM3U(const QString& path, bool* segments = nullptr);

// The entries of an M3U file's bytes by the same rules, relative local entries resolved against
// folder (the playlist's own).
QList<M3UEntry> ParseM3U(const QByteArray& bytes, const QDir& folder, bool* segments = nullptr);

// The index of the first entry holding a line break (it cannot be one M3U line); -1 when none.
qsizetype EntryWithLineBreak(const QStringList& entries);

// Writes "#EXTM3U" and one entry a line into a temporary file renamed over path, so a failed
// save leaves an existing file as it was. An entry with a line break is refused before anything
// is written. On failure returns false and sets *error when given.
bool WriteM3U(const QString& path, const QStringList& entries, QString* error = nullptr);
