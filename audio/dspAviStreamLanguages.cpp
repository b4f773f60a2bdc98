/*
 * Finds the language field of every audio stream header in the first kAviLanguageScanBytes bytes
 * of an AVI file, and names each one through LocaleLanguageName.
 */
#include "audio/dspAviStreamLanguages.h"

#include "audio/dspLocaleLanguage.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kStreamHeader = "strh";
constexpr std::string_view kAudioType = "auds";
constexpr size_t kTypeOffset = 8;       // the stream type follows the chunk's tag and size
constexpr size_t kLanguageOffset = 22;  // tag, size, type, handler, flags, priority
constexpr size_t kTagSize = 4;

bool TagAt(std::span<const uint8_t> bytes, size_t offset, std::string_view tag)
{
    return offset + tag.size() <= bytes.size() &&
           std::equal(tag.begin(), tag.end(), bytes.begin() + ptrdiff_t(offset),
                      [](char expected, uint8_t byte) { return uint8_t(expected) == byte; });
}

}  // namespace

std::vector<TDCLanguageEntry> AviAudioStreamLanguages(std::span<const uint8_t> fileStart)
{
    std::vector<TDCLanguageEntry> entries;
    const std::span<const uint8_t> scanned = fileStart.first(std::min(fileStart.size(), kAviLanguageScanBytes));
    // Every byte offset is tried, so a match needs no alignment; the scan stops once a four-byte
    // tag no longer fits.
    for (size_t offset = 0; offset + kTagSize <= scanned.size(); ++offset) {
        if (!TagAt(scanned, offset, kStreamHeader) || !TagAt(scanned, offset + kTypeOffset, kAudioType)) continue;
        // A header that the scan limit cuts off before its two language bytes is skipped.
        if (offset + kLanguageOffset + 2 > scanned.size()) continue;
        // The field is a little-endian 16-bit value: bytes 0x34, 0x12 give 0x1234.
        const uint32_t language = scanned[offset + kLanguageOffset] | (scanned[offset + kLanguageOffset + 1] << 8);
        if (language != 0) entries.emplace_back(language, LocaleLanguageName(language));
    }
    return entries;
}
