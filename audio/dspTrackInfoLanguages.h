#pragma once
// Track languages from a splitter's ITrackInfo: its audio tracks' three-letter codes and names.
#include "audio/dspLanguageEntry.h"

#include <string_view>

struct ITrackInfo;

// "Russian" for "rus" (the locale's name when the table gives an identifier), the table's English
// name otherwise, "Unknown (xyz)" for a code the table lacks; `languageId` receives the identifier.
std::u16string LanguageNameOfCode(std::string_view code, uint32_t* languageId);

// One entry per audio track, " [title]" appended when the track has a name; the default track is prefered.
TDCTrackLanguages TrackInfoLanguages(ITrackInfo& tracks);
