#pragma once
// The media type tables: which files a folder walk takes, in the order the open dialog's filter
// and the association window list them. A file the user names is tried whatever its extension.
// Constant for the life of the process.
#include <QString>

#include <array>

struct MediaType {
    const char* Ext;     // without the dot, lower case
    const char* Desc;    // shown to the user in Russian (UTF-8)
    const char* DescEn;  // and in English
    const char* Description(bool english) const { return english ? DescEn : Desc; }
};

extern const std::array<MediaType, 49> VideoTypes;
extern const std::array<MediaType, 36> AudioTypes;  // the last row is the playlist type

// True when path ends, letter case aside, with a dot and the Ext of a row (video rows first).
bool IsMediaFile(const QString& path);
