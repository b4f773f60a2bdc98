/*
 * Builds the open dialog's filter string from the two media type tables. One pass per table
 * appends each row's mask to the all-types list and to its own kind's list, and adds a
 * "description|mask|" pair for that row alone.
 */
#include "playlist/OpenFilter.h"

#include "playlist/MediaTypes.h"

QString BuildOpenFilter(const OpenFilterTexts& texts)
{
    QString all = texts.all;
    QString video = texts.video;
    QString audio = texts.audio;
    QString videoList;
    QString audioList;
    for (const MediaType& type : VideoTypes) {
        // For a row whose Ext is mkv the mask is "*.mkv", and "*.mkv;" goes into both group lists.
        const QString mask = QStringLiteral("*.") + QLatin1String(type.Ext);
        all += mask + u';';
        video += mask + u';';
        videoList += QString::fromUtf8(type.Description(texts.englishDescriptions)) + u'|' + mask + u'|';
    }
    for (const MediaType& type : AudioTypes) {
        const QString mask = QStringLiteral("*.") + QLatin1String(type.Ext);
        all += mask + u';';
        audio += mask + u';';
        audioList += QString::fromUtf8(type.Description(texts.englishDescriptions)) + u'|' + mask + u'|';
    }
    // Each group text already ends with "|", and each mask list keeps its trailing ";", so the
    // pieces join as group, its row pairs, next group.
    return all + u'|' + video + u'|' + videoList + audio + u'|' + audioList + QStringLiteral("All|*.*");
}
