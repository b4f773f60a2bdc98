#pragma once
// The ISO 639-2 table (platform/language/Iso639.h) as the audio filter names tracks from their
// three-letter codes: one row per code.
#include <cstdint>
#include <span>
#include <string_view>

struct TISO5392LANG {
    std::u16string_view code;      // three letters, lower case
    std::string_view englishName;  // UTF-8
    uint32_t languageId;           // Windows primary language identifier, 0 for most rows
};

std::span<const TISO5392LANG> ISO6392Languages();

// The first row whose code equals `code` in lower case; null when none does.
const TISO5392LANG* FindISO6392Language(std::string_view code);
