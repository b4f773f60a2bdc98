/*
 * Maps Windows primary language identifiers to ISO 639-2 codes through the shared table, then asks
 * Qt for the English name. It also maps the current Qt locale back to an identifier through the
 * bibliographic code.
 */
#include "audio/dspLocaleLanguage.h"

#include "audio/dspISO6392Table.h"

#include <QLocale>
#include <QString>

namespace {

// The low 10 bits of a Windows language identifier hold the primary language; the bits above hold
// the sublanguage.
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;

// Where two rows share an identifier the later one is the language the identifier names
// (gre after grc, gle after gla).
std::u16string_view CodeOfLanguageId(uint32_t primary)
{
    std::u16string_view code;
    // Every row is scanned and the last match is kept, rather than stopping at the first.
    for (const TISO5392LANG& row : ISO6392Languages())
        if (row.languageId == primary) code = row.code;
    return code;
}

}  // namespace

std::u16string CutAtParenthesis(std::u16string name)
{
    const size_t open = name.find(u'(');
    // A name that starts with "(" becomes empty.
    if (open != std::u16string::npos) name.erase(open == 0 ? 0 : open - 1);
    return name;
}

std::u16string LocaleLanguageName(uint32_t languageId)
{
    const std::u16string_view code = CodeOfLanguageId(languageId & kPrimaryLanguageMask);
    if (code.empty()) return {};
    const QLocale::Language language =
        QLocale::codeToLanguage(QStringView(code.data(), qsizetype(code.size())), QLocale::ISO639Part2);
    // AnyLanguage means Qt has no language for that three-letter code.
    if (language == QLocale::AnyLanguage) return {};
    return CutAtParenthesis(QLocale::languageToString(language).toStdU16String());
}

uint32_t CurrentLanguageId()
{
    // The code is requested as ISO639Part2B because the table lists bibliographic codes;
    // FindISO6392Language lower-cases it.
    const QString code = QLocale::languageToCode(QLocale().language(), QLocale::ISO639Part2B);
    const TISO5392LANG* row = FindISO6392Language(code.toStdString());
    return row ? row->languageId : 0;
}
