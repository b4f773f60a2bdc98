/*
 * Chooses the preferred audio languages: a non-empty stored string is returned as it is, without
 * any checks, otherwise the desktop locale is mapped to an ISO 639-2 code.
 */
#include "app/settings/AudioLanguagesSetting.h"

#include "app/settings/Settings.h"
#include "app/settings/SettingsStore.h"
#include "platform/desktop/DesktopLocale.h"
#include "platform/registry/RegistryStore.h"

#include <QLocale>
#include <QString>

std::string LanguageOfLocaleName(std::string_view locale)
{
    // The language is the text before the first '_', '.' or '@': "de@euro" gives "de" and
    // "C.UTF-8" gives "C".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return {};
    const QLocale::Language found =
        QLocale::codeToLanguage(QString::fromUtf8(language.data(), qsizetype(language.size())));
    if (found == QLocale::AnyLanguage || found == QLocale::C) return {};
    // The bibliographic form is used, so "de" gives "ger" and not "deu".
    return QLocale::languageToCode(found, QLocale::ISO639Part2B).toStdString();
}

std::string PreferredAudioLanguages()
{
    if (RegistryStore* store = SettingsStore())
        if (auto stored = store->ReadString(kAudioKey, kAudioLanguagesValue); stored && !stored->empty())
            return *stored;
    return LanguageOfLocaleName(DesktopLanguageCode().toStdString());
}
