#pragma once
// Track languages from numbered text values (an AVI property bag's "INFO/IAS<n>", a side file's
// "Audio_<n>") and the default-track value beside them.
#include "audio/dspLanguageEntry.h"

#include <optional>
#include <span>
#include <string>

struct TDCNumberedValue {
    int number;  // 1-based
    std::u16string text;
};

// A value "0x419" is a hexadecimal language identifier named from the locale data; any other value
// is the text itself with identifier 0.
TDCLanguageEntry LanguageEntryFromValue(const std::u16string& value);

// `defaultTrack` is the 1-based default track when present: above 0 it is the prefered track; 0 makes
// the track whose identifier is the current locale's language prefered.
TDCTrackLanguages LanguagesFromNumberedValues(std::optional<int32_t> defaultTrack,
                                              std::span<const TDCNumberedValue> values);
