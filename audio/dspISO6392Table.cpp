#include "audio/dspISO6392Table.h"

#include "platform/language/Iso639.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <vector>

namespace {

std::u16string Utf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The shared table as the audio filter names tracks: a language by its bibliographic code (scr
// and scc for Croatian and Serbian), then a differing terminologic code as a row of its own.
struct Rows {
    std::deque<std::u16string> codes;
    std::deque<std::string> unknownNames;
    std::vector<TISO5392LANG> rows;

    Rows()
    {
        for (const Iso639Language& language : Iso639Languages()) {
            const std::string_view code = language.retired.empty() ? language.bibliographic : language.retired;
            rows.push_back({codes.emplace_back(Utf16(code)), language.englishName, language.languageId});
            if (language.terminologic == code) continue;
            unknownNames.push_back("Unknown " + std::string(language.terminologic));
            rows.push_back({codes.emplace_back(Utf16(language.terminologic)), unknownNames.back(), 0});
        }
    }
};

const std::vector<TISO5392LANG>& TheRows()
{
    static const Rows rows;
    return rows.rows;
}

}  // namespace

std::span<const TISO5392LANG> ISO6392Languages() { return TheRows(); }

const TISO5392LANG* FindISO6392Language(std::string_view code)
{
    if (code.size() != 3) return nullptr;
    std::u16string lower(3, u'\0');
    std::ranges::transform(code, lower.begin(), [](unsigned char c) { return char16_t(std::tolower(c)); });
    const auto& rows = TheRows();
    const auto row = std::ranges::find_if(rows, [&](const TISO5392LANG& language) { return language.code == lower; });
    return row == rows.end() ? nullptr : &*row;
}
