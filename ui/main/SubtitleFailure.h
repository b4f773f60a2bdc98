#pragma once
// The line telling why a subtitle file dropped on the window was not opened, in the user's
// language.
#include <QString>

#include <string>

// "<file> could not be opened: <reason>"; the reason translated when it is one of the subtitle
// loader's, else shown as given.
QString SubtitleFailureText(const QString& fileName, const std::string& reason);
