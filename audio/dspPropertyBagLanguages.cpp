/*
 * Collects the numbered "INFO/IAS<n>" texts in order and the "INFO/ICAS" default, then passes both
 * to LanguagesFromNumberedValues.
 */
#include "audio/dspPropertyBagLanguages.h"

#include "audio/dspNumberedLanguages.h"

#include <QString>
#include <vector>

namespace {

constexpr int kLastStream = 9;

std::optional<int32_t> DefaultTrack(const TDCPropertyReader& read)
{
    const std::optional<std::u16string> value = read("INFO/ICAS");
    if (!value) return std::nullopt;
    bool ok = false;
    const int32_t track = QString::fromStdU16String(*value).trimmed().toInt(&ok);
    // A value that is not numeric gives no default rather than track 0.
    return ok ? std::optional(track) : std::nullopt;
}

}  // namespace

std::optional<TDCTrackLanguages> PropertyBagLanguages(const TDCPropertyReader& read)
{
    bool found = false;
    std::vector<TDCNumberedValue> values;
    for (int n = 1; n <= kLastStream; ++n) {
        std::optional<std::u16string> text = read("INFO/IAS" + std::to_string(n));
        if (!text) continue;
        found = true;
        // A missing number is skipped but a present, empty one ends the list: IAS1 and IAS3
        // without IAS2 give entries 1 and 3.
        if (text->empty()) break;
        values.push_back({n, std::move(*text)});
    }
    if (!found) return std::nullopt;
    return LanguagesFromNumberedValues(DefaultTrack(read), values);
}
