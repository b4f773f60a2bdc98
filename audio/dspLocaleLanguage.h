#pragma once
// Language names from Qt's locale data for Windows language identifiers. The English names are the
// ones a system shows in its own (English) interface language; native names would vary per track.
#include <cstdint>
#include <string>

// The English name of the language of `languageId` (its primary language, the low 10 bits), with
// everything from the blank before a first "(" removed; empty when the identifier is unknown.
std::u16string LocaleLanguageName(uint32_t languageId);

// "Serbian (Latin)" -> "Serbian": the name cut at the character before the first "(".
std::u16string CutAtParenthesis(std::u16string name);

// The primary language identifier of the current locale's language; 0 when the table has none.
uint32_t CurrentLanguageId();
