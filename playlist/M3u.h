#pragma once
// M3U playlist files. Reading takes the encoding from a byte-order mark (UTF-8, UTF-16 LE or
// BE; UTF-8 without one) and lines ended by CR LF, LF or CR. Writing is UTF-8 without a mark,
// CR LF after every line.
#include <QString>
#include <QStringList>

#include <optional>

// The entry lines of the file at path, in order, each as written except that a relative entry
// is resolved against the playlist's own folder. Left out: lines blank after trimming blanks and
// control characters, lines beginning with "#" once trimmed, and nested playlists (".m3u").
// nullopt when the file cannot be opened or read.
std::optional<QStringList> ReadM3U(const QString& path);

// Writes "#EXTM3U" and one entry a line into a temporary file renamed over path, so a failed
// save leaves an existing file as it was. On failure returns false and sets *error when given.
bool WriteM3U(const QString& path, const QStringList& entries, QString* error = nullptr);
