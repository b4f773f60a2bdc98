#pragma once
// The open dialog's filter, in the "Description|*.ext|..." form: every known type, all video
// types, each video type, all audio types, each audio type, then every file.
#include <QString>

// The texts IDS_7, IDS_8 and IDS_9 (each ends with "|"); the main window fills them from the
// translation tables in the active language. The defaults are the Russian texts.
struct OpenFilterTexts {
    QString all = QStringLiteral("Медиафайлы|");
    QString video = QStringLiteral("Видеофайлы|");
    QString audio = QStringLiteral("Аудиофайлы|");
    bool englishDescriptions = false;  // the types' descriptions in English rather than Russian
};

QString BuildOpenFilter(const OpenFilterTexts& texts = {});
