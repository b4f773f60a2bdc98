#pragma once
// Reads a subtitle file (SubRip, ASS/SSA, WebVTT, MicroDVD, VobSub .idx with its .sub) whole with
// libavformat and decodes every line of its first subtitle stream. Text files are turned into
// UTF-8 first, whatever their encoding.
#include "video/subtitles/SubtitleTrack.h"

#include <memory>
#include <string>

// Null with a reason in `error` when the file cannot be read or holds no subtitles.
std::unique_ptr<SubtitleTrack> LoadSubtitleFile(const std::string& path, std::string* error);
