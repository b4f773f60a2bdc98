#pragma once
// The picture shown while a song plays: its cover art with its title, artist and album, drawn as
// the renderer's still frame, and the cover's copy in the cache folder for the desktop's players
// list. Every function here reads or decodes outside input: worker threads only.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

struct SongLines {
    QString title, artist, album;
};

// A cover larger than this (embedded or beside the file) is not read.
inline constexpr qint64 kMaxCoverBytes = 16 << 20;

// The embedded picture when there is one, else cover.jpg, folder.jpg, cover.png or folder.png
// (in that order, any letter case) beside a local medium; empty when none can be read.
QByteArray FindCover(const QString& medium, QByteArray embedded);
// Null for a damaged picture or one whose decoding would take more than a bounded memory.
QImage DecodeCover(const QByteArray& bytes);
// The file:// URL of the cover's copy in $XDG_CACHE_HOME/orbisk/, named by its content's hash so
// that the same cover is written once; empty when it cannot be written.
QString CacheCover(const QByteArray& bytes);
// The still frame: 1920 x 1080 RGB32, bottom-up (video/pictures/ReferencePictures.h).
std::vector<uint8_t> ComposeSongFrame(const QImage& cover, const SongLines& lines);
