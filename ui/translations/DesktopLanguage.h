#pragma once
// The language the window starts in when the user never chose one: the desktop's, as the
// environment names it. Russian for a Russian desktop, English for every other.

#include <QString>

struct LocaleEnvironment {
    QString language;     // LANGUAGE: a colon-separated list of preferences (GNU)
    QString lcAll;        // LC_ALL
    QString lcMessages;   // LC_MESSAGES
    QString lang;         // LANG
    static LocaleEnvironment OfProcess();
};

// kRussian or kEnglish. The locale of messages follows POSIX (LC_ALL, then LC_MESSAGES, then
// LANG); LANGUAGE's first entry refines it unless that locale is C/POSIX, as gettext does.
int DesktopLanguage(const LocaleEnvironment& environment = LocaleEnvironment::OfProcess());
