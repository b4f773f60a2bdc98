#pragma once
// The audio languages the player starts a medium in: the string "AudioLanguages" of the audio
// key, ISO 639-2 codes in order of preference ("rus,eng"). Without it, the desktop's language.
#include <string>
#include <string_view>

std::string PreferredAudioLanguages();

// The ISO 639-2 code of a POSIX locale name ("ru_RU.UTF-8" -> "rus"); empty for "C", "POSIX" and
// names Qt does not know.
std::string LanguageOfLocaleName(std::string_view locale);
