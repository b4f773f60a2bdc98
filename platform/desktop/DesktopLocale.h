#pragma once
// The language the desktop shows its messages in, as the environment names it.
#include <QString>

struct LocaleEnvironment {
    QString language;    // LANGUAGE: a colon-separated list of preferences (GNU)
    QString lcAll;       // LC_ALL
    QString lcMessages;  // LC_MESSAGES
    QString lang;        // LANG
    static LocaleEnvironment OfProcess();
};

// The language part of the messages locale ("ru" for "ru_RU.UTF-8"), lower case; empty for the
// C/POSIX locale or none. The locale follows POSIX (LC_ALL, then LC_MESSAGES, then LANG);
// LANGUAGE's first entry refines it unless that locale is C/POSIX, as gettext does.
QString DesktopLanguageCode(const LocaleEnvironment& environment = LocaleEnvironment::OfProcess());
