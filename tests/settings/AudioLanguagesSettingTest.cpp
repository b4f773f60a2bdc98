/*
 * Checks how a locale name becomes a three-letter language code, and that the stored audio
 * languages win over the language of the desktop. Names with no language, or with an unknown one,
 * give an empty code; a stored empty string counts as nothing stored.
 */
#include "app/settings/AudioLanguagesSetting.h"

#include "app/settings/Settings.h"
#include "tests/settings/SettingsChild.h"

#include <cstdlib>

namespace {

TEST(AudioLanguagesSetting, LocaleNamesBecomeThreeLetterCodes)
{
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {
        {"ru_RU.UTF-8", "rus"}, {"en_GB", "eng"}, {"de_DE@euro", "ger"}, {"fr", "fre"}, {"C", ""}, {"C.UTF-8", ""},
        {"POSIX", ""},          {"", ""},         {"zz_ZZ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageOfLocaleName(c.locale), c.code) << c.locale;
}

TEST_F(SettingsTest, StoredLanguagesElseTheDesktopLanguage)
{
    const struct {
        const char* what;
        std::optional<std::string> stored;
        const char* expected;
    } cases[] = {
        {"stored", "eng,rus", "eng,rus"},
        {"empty", "", "rus"},
        {"missing", {}, "rus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto hive = Hive();
        // Cleared before each case so that a value from the previous case cannot leak in.
        hive->DeleteValue(kAudioKey, "AudioLanguages");
        if (c.stored) hive->WriteString(kAudioKey, "AudioLanguages", *c.stored);
        // The direct handle is closed before the child opens the same hive.
        hive.reset();
        InChild([&] {
            // With LC_ALL unset, the expected "rus" shows LC_MESSAGES is taken over LANG.
            unsetenv("LC_ALL");
            setenv("LC_MESSAGES", "ru_RU.UTF-8", 1);
            setenv("LANG", "en_US.UTF-8", 1);
            EXPECT_EQ(PreferredAudioLanguages(), c.expected);
        });
    }
}

}  // namespace
