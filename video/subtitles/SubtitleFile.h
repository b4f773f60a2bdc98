#pragma once
// Reads a subtitle file (SubRip, ASS/SSA, WebVTT, MicroDVD, VobSub .idx with its .sub) whole with
// libavformat and decodes every line of its first subtitle stream. Text files are turned into
// UTF-8 first, whatever their encoding.
#include "video/subtitles/SubtitleTrack.h"

#include <memory>
#include <string>

// Null with a reason in `error` when the file cannot be read or holds no subtitles.
std::unique_ptr<SubtitleTrack> LoadSubtitleFile(const std::string& path, std::string* error);

// A text subtitle file from its bytes, as LoadSubtitleFile reads one: nameForProbe is its name,
// or any name with its extension, which the format probe weighs.
std::unique_ptr<SubtitleTrack> ReadSubtitleText(std::string raw, const std::string& nameForProbe, std::string* error);

// A VobSub index from its bytes, its pictures read from the file at picturesPath, which is
// refused unless it is a regular file.
std::unique_ptr<SubtitleTrack> ReadVobSubIndex(std::string index, const std::string& picturesPath, std::string* error);
