#pragma once
// Subtitle files beside a medium: the same base name, optionally a language part, and a subtitle
// extension (film.srt, film.rus.srt, film.pt-BR.srt, film.eng.forced.srt, film.en.ass, film.vtt,
// film.idx with film.sub).
#include <string>
#include <vector>

// Whether the name has a subtitle file's extension.
bool IsSubtitleFileName(const std::string& path);

// The side files of `mediumPath` in name order (a VobSub pair by its .idx); none for URLs.
std::vector<std::string> FindSideSubtitles(const std::string& mediumPath);
