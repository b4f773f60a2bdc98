/*
 * Chooses a track's label from the language entries, falling back to "Audio Track N" counted from
 * 1. Pin names are also cut to kMaxPinName code units.
 */
#include "audio/dspTrackNames.h"

#include <QString>

std::u16string NumberedTrackName(size_t index) { return u"Audio Track " + QString::number(index + 1).toStdU16String(); }

std::u16string TrackDisplayName(const std::vector<TDCLanguageEntry>& entries, size_t index)
{
    return index < entries.size() ? entries[index].text : NumberedTrackName(index);
}

std::u16string InputPinName(const std::vector<TDCLanguageEntry>& entries, size_t index)
{
    // Unlike TrackDisplayName, this never returns an empty text.
    if (index >= entries.size() || entries[index].text.empty()) return NumberedTrackName(index);
    return entries[index].text.substr(0, kMaxPinName);
}
