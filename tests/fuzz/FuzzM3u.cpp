// The M3U reader on any file contents.
#include "playlist/M3u.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QTemporaryDir folder;
    const QString path = folder.filePath("list.m3u");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    if (const auto entries = ReadM3U(path)) {
        for (const M3UEntry& entry : *entries) {
            if (entry.location.trimmed().isEmpty()) __builtin_trap();  // blank lines are left out
        }
    }
    return 0;
}
