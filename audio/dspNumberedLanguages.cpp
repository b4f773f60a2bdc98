/*
 * Turns numbered text values into track language entries. A "0x…" value becomes an identifier
 * named from the locale; any other value stays as text. The default-track value selects
 * preferedStream.
 */
#include "audio/dspNumberedLanguages.h"

#include "audio/dspLocaleLanguage.h"

#include <QString>

namespace {

bool IsHexadecimalId(const std::u16string& value)
{
    // At least three characters are required, so "0x" alone stays text and substr(2) is never
    // empty.
    return value.size() >= 3 && value[0] == u'0' && (value[1] == u'x' || value[1] == u'X');
}

}  // namespace

TDCLanguageEntry LanguageEntryFromValue(const std::u16string& value)
{
    if (!IsHexadecimalId(value)) return {0, value};
    bool ok = false;
    const uint32_t id = QString::fromStdU16String(value.substr(2)).toUInt(&ok, 16);
    // A hex part that does not parse, such as "0xZZ", gives identifier 0.
    return {ok ? id : 0, LocaleLanguageName(ok ? id : 0)};
}

TDCTrackLanguages LanguagesFromNumberedValues(std::optional<int32_t> defaultTrack,
                                              std::span<const TDCNumberedValue> values)
{
    TDCTrackLanguages languages;
    // A 1-based default of 2 gives preferedStream 1. A value of 0 or below, or no value, leaves
    // -1.
    if (defaultTrack && *defaultTrack > 0) languages.preferedStream = *defaultTrack - 1;
    const uint32_t currentLanguage = CurrentLanguageId();
    for (const TDCNumberedValue& value : values) {
        TDCLanguageEntry entry = LanguageEntryFromValue(value.text);
        const bool byLocale = IsHexadecimalId(value.text) && defaultTrack == 0;
        // Compares the low 8 bits of the locale's identifier with the parsed one. The loop keeps
        // assigning, so the last matching value wins.
        if (byLocale && (currentLanguage & 0xFF) == entry.languageId) languages.preferedStream = value.number - 1;
        languages.entries.push_back(std::move(entry));
    }
    return languages;
}
