/*
 * Maps the desktop language code "ru" to kRussian and every other code to kEnglish.
 */
#include "ui/translations/DesktopLanguage.h"

#include "ui/translations/TranslationTable.h"

int DesktopLanguage(const LocaleEnvironment& environment)
{
    return DesktopLanguageCode(environment) == u"ru" ? kRussian : kEnglish;
}
