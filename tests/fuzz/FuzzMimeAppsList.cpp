// The mimeapps.list editor on any file: an untouched list reads back byte for byte, and a
// replaced list reads back as set.
#include "integration/associations/MimeAppsList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    MimeAppsList list(text);
    if (list.text() != text) __builtin_trap();
    const QString type = QStringLiteral("video/x-matroska");
    for (const char* group : {kDefaultApplications, kAddedAssociations, kRemovedAssociations}) {
        const QStringList before = list.Entries(group, type);
        const QStringList ours = QStringList{QStringLiteral("Orbisk.Video.desktop")} + before;
        list.SetEntries(group, type, ours);
        if (list.Entries(group, type) != ours) __builtin_trap();
    }
    MimeAppsList reread(list.text());
    if (reread.Entries(kDefaultApplications, type).value(0) != QLatin1String("Orbisk.Video.desktop")) __builtin_trap();
    return 0;
}
