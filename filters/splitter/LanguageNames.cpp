/*
 * Language tags are matched without regard to case against the ISO 639 table, counting only
 * languages that have a two-letter code. The normalized code, the English name and the equality
 * test all come from that one lookup.
 */
#include "filters/splitter/LanguageNames.h"

#include "platform/language/Iso639.h"

#include <algorithm>
#include <cctype>

namespace {

// The short English name: the first of those the standard gives.
std::string_view ShortName(const Iso639Language& language)
{
    // find returns npos when there is no ';', and substr then keeps the whole name.
    return language.englishName.substr(0, language.englishName.find(';'));
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

// Stream tags are matched against the languages that have an ISO 639-1 code.
const Iso639Language* Find(std::string_view code)
{
    const std::string lower = Lower(code);
    for (const Iso639Language& language : Iso639Languages())
        if (!language.twoLetter.empty() &&
            (lower == language.bibliographic || lower == language.terminologic || lower == language.twoLetter))
            return &language;
    return nullptr;
}

}  // namespace

std::string NormalizeLanguage(std::string_view tag)
{
    if (tag.empty()) return "und";
    if (const Iso639Language* language = Find(tag)) {
        const std::string lower = Lower(tag);
        // A matched three-letter tag keeps its own form, so "deu" stays "deu"; a matched
        // two-letter tag becomes the language's bibliographic code.
        return lower.size() == 3 ? lower : std::string(language->bibliographic);
    }
    // An unknown three-letter tag passes through in lower case; any other unknown tag becomes
    // "und".
    return tag.size() == 3 ? Lower(tag) : "und";
}

std::string_view EnglishLanguageName(std::string_view code)
{
    const Iso639Language* language = Find(code);
    return language ? ShortName(*language) : std::string_view();
}

bool SameLanguage(std::string_view a, std::string_view b)
{
    const Iso639Language* first = Find(a);
    // When a is not found, the two tags are compared as lower-case text, so an empty a never
    // matches.
    if (first) return first == Find(b);
    return !a.empty() && Lower(a) == Lower(b);
}

std::vector<std::string> SplitLanguageList(std::string_view list)
{
    std::vector<std::string> codes;
    size_t begin = 0;
    // Because of <=, the item after a trailing comma is still visited. For example "rus, ,eng"
    // trims to "rus", "" and "eng", and the empty item is dropped.
    while (begin <= list.size()) {
        const size_t end = std::min(list.find(',', begin), list.size());
        std::string_view item = list.substr(begin, end - begin);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        if (!item.empty()) codes.push_back(Lower(item));
        begin = end + 1;
    }
    return codes;
}
