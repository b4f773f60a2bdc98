// The subtitle text decoder on any bytes: what it returns is valid UTF-8, whatever it was given.
#include "video/subtitles/TextEncoding.h"

#include <cstdint>
#include <string>

namespace {

// Strict UTF-8: shortest forms only, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte says how many continuation bytes follow; 0x80 to 0xBF and 0xF8 up lead none.
        const int more = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        if (more < 0) return false;
        constexpr char32_t kLeast[] = {0x80, 0x800, 0x10000};
        const char32_t least = kLeast[more - 1];
        char32_t code = lead & (0x7F >> (more + 1));
        if (text.size() - i <= size_t(more)) return false;
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += size_t(more) + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string error;
    const auto text = SubtitleTextToUtf8(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (text ? !IsUtf8(*text) : error.empty()) __builtin_trap();
    return 0;
}
