#pragma once
// Track languages from an Ogg splitter's own stream selection.
#include "audio/dspLanguageEntry.h"

#include <string>

struct IAMStreamSelect;

// The locale's name for a non-zero identifier; else the reported name (less a leading "Ton: "
// label's five characters); else "Unknown Language".
TDCLanguageEntry StreamSelectEntry(uint32_t lcid, const std::string& name);

// One entry per stream of kAudioGroup.
TDCTrackLanguages StreamSelectLanguages(IAMStreamSelect& select);
