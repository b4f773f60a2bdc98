#pragma once
// The ISO 639-2 languages, with their ISO 639-1 codes, English names and Windows primary language
// identifiers: the one table the splitter's stream tags and the audio filter's track names use.
#include <cstdint>
#include <span>
#include <string_view>

struct Iso639Language {
    std::string_view bibliographic;  // ISO 639-2/B, the form most containers write
    std::string_view terminologic;   // ISO 639-2/T (the same as the /B code for most)
    std::string_view twoLetter;      // ISO 639-1, empty for most
    std::string_view englishName;    // UTF-8, every name the standard gives, "; " between them
    uint32_t languageId;             // Windows primary language identifier, 0 for most
    std::string_view retired = {};   // scr and scc, the former /B codes of Croatian and Serbian
};

// In alphabetical order of the English names.
std::span<const Iso639Language> Iso639Languages();
