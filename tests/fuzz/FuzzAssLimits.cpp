// The bounds on ASS scripts over any header and event line: the input is the header, a NUL,
// then the line (no NUL: the line alone). A bounded line stays as it is when bounded again.
#include "video/subtitles/AssLimits.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string_view header = split == std::string_view::npos ? std::string_view() : input.substr(0, split);
    const std::string_view line = split == std::string_view::npos ? input : input.substr(split + 1);
    const AssCanvas canvas = ReadAssCanvas(header);
    const std::string styles = LimitAssHeader(header, canvas);
    if (LimitAssHeader(styles, canvas) != styles) __builtin_trap();
    const std::string limited = LimitAssEvent(line, canvas);
    if (LimitAssEvent(limited, canvas) != limited) __builtin_trap();
    return 0;
}
