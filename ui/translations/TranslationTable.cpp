/*
 * Gathers the window tables into one fixed list. A lookup by name walks the list and returns the
 * first match. TextIn picks an entry's text for a language.
 */
#include "ui/translations/TranslationTable.h"

#include "ui/translations/WindowTables.h"

#include <array>

namespace {
constexpr std::array<const TranslationTable*, 8> kTables = {
    &kMainWindowTexts, &kEqualizerTexts, &kVideoProcessorTexts, &kErrorTexts,
    &kFileInfoTexts,   &kAboutTexts,     &kAssociationTexts,    &kUpdateTexts,
};
}  // namespace

std::span<const TranslationTable* const> TranslationTables() { return kTables; }

const TranslationTable* FindTranslationTable(const QString& name)
{
    for (const TranslationTable* table : kTables) {
        if (name == QLatin1String(table->name)) return table;
    }
    return nullptr;
}

QString TextIn(const TranslationEntry& entry, int language)
{
    // Only kEnglish together with a non-empty English text gives English, so language 0 or 3 falls
    // back to the Russian text.
    if (language == kEnglish && *entry.english != '\0') return QString::fromUtf8(entry.english);
    return QString::fromUtf8(entry.russian);
}
