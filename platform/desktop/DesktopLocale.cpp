/*
 * Reads the process's locale variables and reduces them to a bare lower-case language code,
 * picking LC_ALL, then LC_MESSAGES, then LANG, and letting LANGUAGE override only a real locale.
 */
#include "platform/desktop/DesktopLocale.h"

#include <QtGlobal>

LocaleEnvironment LocaleEnvironment::OfProcess()
{
    return {qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
            qEnvironmentVariable("LANG")};
}

QString DesktopLanguageCode(const LocaleEnvironment& environment)
{
    QString locale = environment.lcAll;
    if (locale.isEmpty()) locale = environment.lcMessages;
    if (locale.isEmpty()) locale = environment.lang;
    // C.UTF-8 counts as C, so LANGUAGE=de with LC_ALL=C.UTF-8 still yields an empty code.
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX") return {};
    // SectionSkipEmpty makes ":de:fr" yield "de".
    const QString preferred = environment.language.section(u':', 0, 0, QString::SectionSkipEmpty);
    if (!preferred.isEmpty()) locale = preferred;
    // "ru", "ru_RU.UTF-8", "ru_UA@...": the language comes before the territory.
    return locale.section(u'_', 0, 0).section(u'.', 0, 0).section(u'@', 0, 0).toLower();
}
