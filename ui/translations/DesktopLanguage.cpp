#include "ui/translations/DesktopLanguage.h"

#include "ui/translations/TranslationTable.h"

#include <QtGlobal>

LocaleEnvironment LocaleEnvironment::OfProcess()
{
    return {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG")};
}

int DesktopLanguage(const LocaleEnvironment& environment)
{
    QString locale = environment.lcAll;
    if (locale.isEmpty()) locale = environment.lcMessages;
    if (locale.isEmpty()) locale = environment.lang;
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX") return kEnglish;
    const QString preferred = environment.language.section(u':', 0, 0, QString::SectionSkipEmpty);
    if (!preferred.isEmpty()) locale = preferred;
    // "ru", "ru_RU.UTF-8", "ru_UA@...": the language is what comes before the territory.
    const QString code = locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0).toLower();
    return code == u"ru" ? kRussian : kEnglish;
}
