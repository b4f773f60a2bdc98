#pragma once
// The media type tables: which files the player takes at all, in the order the open dialog's
// filter and the association window list them. Constant for the life of the process.
#include <QString>

#include <array>

struct MediaType {
    const char* Ext;   // without the dot, lower case
    const char* Desc;  // shown to the user, the same in both languages (UTF-8)
};

extern const std::array<MediaType, 42> VideoTypes;
extern const std::array<MediaType, 27> AudioTypes;  // the last row is the playlist type

// True when path ends, letter case aside, with a dot and the Ext of a row (video rows first).
bool IsMediaFile(const QString& path);
