#pragma once
// Language codes of stream tags: ISO 639-2 (both the bibliographic and the terminology forms)
// and ISO 639-1, with their English names.
#include <string>
#include <string_view>
#include <vector>

// A three-letter lower-case code for a stream's "language" tag; "und" when empty or unknown.
// Two-letter codes become the bibliographic three-letter code.
std::string NormalizeLanguage(std::string_view tag);

// "Russian" for "rus" or "ru"; empty when the code is not known.
std::string_view EnglishLanguageName(std::string_view code);

// True when both codes name the same language ("ger", "deu" and "de" do).
bool SameLanguage(std::string_view a, std::string_view b);

// "rus, eng" -> {"rus", "eng"}: lower case, blanks and empty items dropped.
std::vector<std::string> SplitLanguageList(std::string_view list);
