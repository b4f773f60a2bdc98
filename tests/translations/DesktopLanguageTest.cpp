/*
 * Checks DesktopLanguage on a table of locale settings. Each case's four strings are the
 * preference list, LC_ALL, LC_MESSAGES and LANG, the order the failure message prints them. A
 * Russian locale gives Russian and anything else gives English. LC_ALL outranks LC_MESSAGES, which
 * outranks LANG. The preference list can turn the locale's language to Russian, but not under the
 * C locale.
 */
#include "ui/translations/DesktopLanguage.h"
#include "ui/translations/TranslationTable.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopLanguageTest, RussianForARussianDesktopEnglishForEveryOther)
{
    const struct {
        LocaleEnvironment environment;
        int language;
    } cases[] = {
        {{"", "", "", "ru_RU.UTF-8"}, kRussian},
        {{"", "", "", "ru_UA@hryvnia"}, kRussian},
        {{"", "", "", "en_US.UTF-8"}, kEnglish},
        {{"", "", "", "de_DE.UTF-8"}, kEnglish},
        {{"", "", "", ""}, kEnglish},
        {{"", "", "", "C.UTF-8"}, kEnglish},
        {{"", "", "", "POSIX"}, kEnglish},
        {{"", "", "ru_RU.UTF-8", "de_DE.UTF-8"}, kRussian},             // messages over the whole locale
        {{"", "en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8"}, kEnglish},  // LC_ALL over both
        {{"ru:en", "", "", "de_DE.UTF-8"}, kRussian},                   // the preference list refines the locale
        {{"de:ru", "", "", "ru_RU.UTF-8"}, kEnglish},
        {{"ru", "", "", "C"}, kEnglish},  // not with the C locale, as gettext
    };
    for (const auto& c : cases) {
        // The loop has no per-case name, so the four fields are streamed to tell which row failed.
        EXPECT_EQ(DesktopLanguage(c.environment), c.language)
            << c.environment.language.toStdString() << " / " << c.environment.lcAll.toStdString() << " / "
            << c.environment.lcMessages.toStdString() << " / " << c.environment.lang.toStdString();
    }
}

}  // namespace
