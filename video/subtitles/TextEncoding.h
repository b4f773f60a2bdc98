#pragma once
// The text of a subtitle file as UTF-8: a byte order mark decides (UTF-8, UTF-16 LE or BE), else
// uchardet names the code page (Russian files are often Windows-1251) and iconv converts.
#include <optional>
#include <string>

// Empty with a reason in `error` when the encoding is unknown or the text does not convert.
std::optional<std::string> SubtitleTextToUtf8(const std::string& bytes, std::string* error);
