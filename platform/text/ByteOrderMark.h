#pragma once
// The byte order mark at the start of a text file: subtitle files and playlists read it alike.
#include <cstddef>
#include <optional>
#include <string_view>

enum class UnicodeForm { Utf8, Utf16LE, Utf16BE };

struct ByteOrderMark {
    UnicodeForm form;
    std::size_t size;  // bytes of the mark, to skip before the text
};

// The UTF-8, UTF-16 LE or UTF-16 BE mark that `bytes` begin with; none when they begin with none.
std::optional<ByteOrderMark> ReadByteOrderMark(std::string_view bytes);
