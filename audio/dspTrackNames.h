#pragma once
// Display names of audio tracks: the stream selection's names and the input pins' names.
#include "audio/dspLanguageEntry.h"

#include <string>

inline constexpr size_t kMaxPinName = 127;

// "Audio Track " and index + 1.
std::u16string NumberedTrackName(size_t index);

// The entry's text; the numbered name when the track has no entry.
std::u16string TrackDisplayName(const std::vector<TDCLanguageEntry>& entries, size_t index);

// The entry's text cut to 127 code units; the numbered name without an entry or with an empty one.
std::u16string InputPinName(const std::vector<TDCLanguageEntry>& entries, size_t index);
