/*
 * Finds the ".mss" file beside a medium and reads its MSS section through TDCProfileFile. It then
 * turns the default index and the numbered Audio_ values into track languages.
 */
#include "audio/dspSideFileLanguages.h"

#include "audio/dspNumberedLanguages.h"
#include "audio/dspProfileFile.h"

#include <vector>

namespace {

constexpr char kSection[] = "MSS";
// Marks a missing Audio_def. A value that really reads -1 is treated as no default as well.
constexpr int32_t kNoDefault = -1;

}  // namespace

std::string SideFileName(const std::string& sourceFile)
{
    const size_t dot = sourceFile.rfind('.');
    const size_t slash = sourceFile.rfind('/');
    // A dot counts only after the last slash, so "/dir.v2/movie" becomes "/dir.v2/movie.mss"
    // rather than "/dir.mss".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? sourceFile.substr(0, dot) : sourceFile) + ".mss";
}

std::optional<TDCTrackLanguages> ReadSideFileLanguages(const std::string& sourceFile)
{
    TDCProfileFile file;
    if (!file.Load(SideFileName(sourceFile))) return std::nullopt;
    const int32_t defaultTrack = file.Integer(kSection, "Audio_def", kNoDefault);
    std::vector<TDCNumberedValue> values;
    for (int n = 1;; ++n) {
        // A missing key and an empty value both end the list, so numbering must run unbroken from
        // Audio_1.
        std::u16string text = file.String(kSection, "Audio_" + std::to_string(n)).value_or(u"");
        if (text.empty()) break;
        values.push_back({n, std::move(text)});
    }
    return LanguagesFromNumberedValues(defaultTrack == kNoDefault ? std::nullopt : std::optional(defaultTrack), values);
}
