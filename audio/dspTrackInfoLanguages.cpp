/*
 * Walks a splitter's tracks through ITrackInfo and keeps the audio ones. Each is named from its
 * three-letter code through the ISO 639-2 table and the locale, with the track's title added. The
 * track flagged as default becomes the preferred stream.
 */
#include "audio/dspTrackInfoLanguages.h"

#include "audio/dspISO6392Table.h"
#include "audio/dspLocaleLanguage.h"
#include "platform/dshow/ControlInterfaces.h"

#include <QString>

namespace {

std::u16string Utf16(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU16String();
}

}  // namespace

std::u16string LanguageNameOfCode(std::string_view code, uint32_t* languageId)
{
    const TISO5392LANG* row = FindISO6392Language(code);
    *languageId = row ? row->languageId : 0;
    if (*languageId != 0) return LocaleLanguageName(*languageId);
    if (row) return Utf16(row->englishName);
    return u"Unknown (" + Utf16(code) + u")";
}

TDCTrackLanguages TrackInfoLanguages(ITrackInfo& tracks)
{
    TDCTrackLanguages languages;
    const uint32_t count = tracks.GetTrackCount();
    for (uint32_t track = 0; track < count; ++track) {
        TrackElement info;
        // Tracks whose info cannot be read are skipped just like non-audio tracks.
        if (!tracks.GetTrackInfo(track, &info) || info.Type != TRACKTYPE_AUDIO) continue;
        TDCLanguageEntry entry;
        std::u16string text = LanguageNameOfCode(info.Language, &entry.languageId);
        const std::string title = tracks.GetTrackName(track);
        if (!title.empty()) text += u" [" + Utf16(title) + u"]";
        // preferedStream indexes the collected audio entries, not the tracks. With track 0 video
        // and tracks 1 and 2 audio, a default on track 2 gives 1. When several tracks are flagged,
        // the last one wins.
        if (info.FlagDefault) languages.preferedStream = int32_t(languages.entries.size());
        languages.entries.emplace_back(entry.languageId, std::move(text));
    }
    return languages;
}
