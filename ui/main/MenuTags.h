#pragma once
// The context menu's items found by their "tag" property: the track menus and their items.

inline constexpr int kTagVideoTracks = 41, kTagAudioTracks = 42, kTagSubtitles = 43;
inline constexpr int kTagNoSubtitles = 999;  // the subtitle menu's "No subtitles"
inline constexpr const char* kTagProperty = "tag";
