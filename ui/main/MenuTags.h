#pragma once
// The context menu's items found by their "tag" property: the submenus that change with the
// medium, and the items of the radio groups.

inline constexpr const char* kTagProperty = "tag";
inline constexpr int kTagVideoTracks = 41, kTagAudioTracks = 42, kTagSubtitles = 43;
inline constexpr int kTagAspectMenu = 44;     // off without the picture adjustments
inline constexpr int kTagNoSubtitles = 999;   // the subtitle menu's "No subtitles"; stream items carry their index
inline constexpr int kTagFillBase = 70;       // + the display mode
inline constexpr int kTagLanguageBase = 770;  // + the language
inline constexpr int kTagSpeedBase = 1000;    // + the speed in hundredths
