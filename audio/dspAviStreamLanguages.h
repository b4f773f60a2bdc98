#pragma once
// Track languages from the stream headers at the start of an AVI file.
#include "audio/dspLanguageEntry.h"

#include <cstdint>
#include <span>
#include <vector>

inline constexpr size_t kAviLanguageScanBytes = 50000;

// Each audio stream header ("strh" with the type "auds") with a non-zero language field makes an
// entry named from the locale data.
std::vector<TDCLanguageEntry> AviAudioStreamLanguages(std::span<const uint8_t> fileStart);
