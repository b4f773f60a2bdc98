/*
 * Builds one language entry for each audio-group stream that IAMStreamSelect reports. It prefers
 * the locale's name for the stream's identifier and falls back to the stream's own name.
 */
#include "audio/dspStreamSelectLanguages.h"

#include "audio/dspLocaleLanguage.h"
#include "platform/dshow/ControlInterfaces.h"

#include <QString>

namespace {

const QString kToneLabel = QStringLiteral("Ton: ");

}  // namespace

TDCLanguageEntry StreamSelectEntry(uint32_t lcid, const std::string& name)
{
    if (lcid != 0) return {lcid, LocaleLanguageName(lcid)};
    if (name.empty()) return {0, u"Unknown Language"};
    QString text = QString::fromStdString(name);
    // The label may appear anywhere in the name, but the first five characters are the ones
    // removed: "Ton: English" becomes "English".
    if (text.contains(kToneLabel)) text.remove(0, kToneLabel.size());
    return {0, text.toStdU16String()};
}

TDCTrackLanguages StreamSelectLanguages(IAMStreamSelect& select)
{
    TDCTrackLanguages languages;
    uint32_t count = 0;
    // A failed Count yields an empty list.
    if (FAILED(select.Count(&count))) return languages;
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t lcid = 0;
        uint32_t group = 0;
        std::string name;
        // Only S_OK is accepted. Streams whose Info fails or returns another success code are left
        // out, so entry positions need not match stream indexes.
        if (select.Info(int32_t(index), nullptr, nullptr, &lcid, &group, &name, nullptr, nullptr) != S_OK) continue;
        if (group == kAudioGroup) languages.entries.push_back(StreamSelectEntry(lcid, name));
    }
    return languages;
}
