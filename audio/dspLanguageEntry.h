#pragma once
// One audio track's display language: what names its input pin and answers the stream selection.
#include <cstdint>
#include <string>
#include <vector>

struct TDCLanguageEntry {
    static constexpr size_t kMaxText = 1023;  // code units before the terminating NUL of the entry's room

    uint32_t languageId = 0;  // Windows language identifier, 0 when unknown
    std::u16string text;

    TDCLanguageEntry() = default;
    TDCLanguageEntry(uint32_t id, std::u16string name) : languageId(id), text(std::move(name))
    {
        if (text.size() > kMaxText) text.resize(kMaxText);
    }
};

// The entries of every audio track and the track to activate when the inputs connect (-1 none).
struct TDCTrackLanguages {
    std::vector<TDCLanguageEntry> entries;
    int32_t preferedStream = -1;
};
