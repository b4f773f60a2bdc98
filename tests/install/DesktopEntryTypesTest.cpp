// The menu entry claims exactly the types of the player's media tables, as the MIME database and
// our own package name them: each type the association window can make ours is one "Open with"
// offers the player for, and no other. Image types of the tables (.gif, .heic) are left to image
// viewers; the two stream schemes the player opens are claimed besides.
#include "integration/associations/ExtensionMimeTypes.h"
#include "playlist/MediaTypes.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList EntryMimeTypes()
{
    QFile entry(ORBISK_DESKTOP_ENTRY);
    EXPECT_TRUE(entry.open(QIODevice::ReadOnly)) << ORBISK_DESKTOP_ENTRY;
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("MimeType=")) return QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
    return {};
}

template <std::size_t N>
void AddTableTypes(const std::array<MediaType, N>& table, QSet<QString>* types)
{
    for (const MediaType& row : table)
        for (const QString& type : MimeTypesOfExtension(row.Ext))
            if (!type.startsWith("image/")) types->insert(type);
}

TEST(DesktopEntryTypes, AreTheTypesOfTheMediaTablesAndTheStreamSchemes)
{
    QSet<QString> expected{"x-scheme-handler/rtsp", "x-scheme-handler/rtmp"};
    AddTableTypes(VideoTypes, &expected);
    AddTableTypes(AudioTypes, &expected);
    const QStringList listed = EntryMimeTypes();
    const QSet<QString> claimed(listed.begin(), listed.end());

    EXPECT_EQ(claimed.size(), listed.size()) << "a type is listed twice";
    QStringList missing = (expected - claimed).values();
    QStringList extra = (claimed - expected).values();
    missing.sort();
    extra.sort();
    EXPECT_TRUE(missing.isEmpty()) << "not claimed: " << missing.join(' ').toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "not from the tables: " << extra.join(' ').toStdString();
}

}  // namespace
