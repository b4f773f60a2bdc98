// The M3U reader on any file contents, from memory: plain and extended M3U, M3U8 with its #EXT
// tags. Nested playlists stay entries, as the reader leaves them to the playlist parser.
#include "playlist/M3u.h"
#include "playlist/MediaLocation.h"

#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QDir folder(QStringLiteral("/fuzz/lists"));
    bool segments = false;
    const QList<M3UEntry> entries =
        ParseM3U(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)), folder, &segments);
    QStringList locations;
    for (const M3UEntry& entry : entries) {
        if (entry.location.trimmed().isEmpty()) __builtin_trap();  // blank lines are left out
        // A local entry is resolved against the list's folder; a file URI the reader cannot turn
        // into a local path stays as written.
        if (!entry.location.startsWith(u'/') && !IsStreamAddress(entry.location) &&
            !entry.location.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) &&
            !QDir::isAbsolutePath(entry.location))
            __builtin_trap();
        locations.append(entry.location);
    }
    if (EntryWithLineBreak(locations) >= 0) __builtin_trap();  // what was read can be written back
    return 0;
}
