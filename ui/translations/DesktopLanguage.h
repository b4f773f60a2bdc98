#pragma once
// The language the window starts in when the user never chose one: Russian on a Russian
// desktop, English on every other.
#include "platform/desktop/DesktopLocale.h"

int DesktopLanguage(const LocaleEnvironment& environment = LocaleEnvironment::OfProcess());
