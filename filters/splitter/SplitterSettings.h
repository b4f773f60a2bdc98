#pragma once
// The values held by the splitter's ILAVFSettings.
#include "filters/splitter/LavSplitterSettings.h"

#include <cstdint>
#include <string>

struct SplitterSettings {
    bool runtimeConfig = false;
    std::string audioLanguages;     // "rus,eng"
    std::string subtitleLanguages;  // empty: follow the audio languages
    LAVSubtitleMode subtitleMode = LAVSubtitleMode_Default;
    bool preferHighQualityAudio = true;
    bool trayIcon = false;  // kept for the caller; there is no tray icon
    uint32_t maxQueueMegabytes = 256;
};
