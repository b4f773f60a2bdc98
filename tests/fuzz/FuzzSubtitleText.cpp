// The text subtitle reader on any file contents, from memory: the first byte picks the name the
// format probe weighs (SubRip, ASS, SSA, WebVTT, MicroDVD), the rest is the file, turned into
// UTF-8 and every line decoded.
#include "video/subtitles/SubtitleFile.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdint>
#include <iterator>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const kNames[] = {"fuzz.srt", "fuzz.ass", "fuzz.ssa", "fuzz.vtt", "fuzz.sub"};
    av_log_set_level(AV_LOG_QUIET);  // the reader's complaints about each broken input
    if (size == 0) return 0;
    const char* name = kNames[data[0] % std::size(kNames)];
    std::string error;
    const auto track = ReadSubtitleText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), name, &error);
    if (!track && error.empty()) __builtin_trap();  // a refusal says why
    return 0;
}
