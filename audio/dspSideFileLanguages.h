#pragma once
// Track languages from the ".mss" file beside a medium.
#include "audio/dspLanguageEntry.h"

#include <optional>
#include <string>

// "movie.avi" -> "movie.mss" (a name without an extension gets one).
std::string SideFileName(const std::string& sourceFile);

// Section "MSS": "Audio_def" (1-based default track) and "Audio_1", "Audio_2" ... up to the first
// empty value. Nothing when the side file does not exist.
std::optional<TDCTrackLanguages> ReadSideFileLanguages(const std::string& sourceFile);
