#pragma once
// Reads "[section]" and "key=value" lines the way the profile-string functions do: names compared
// without regard to case, blanks around names and values dropped, the first occurrence wins.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

class TDCProfileFile {
public:
    static constexpr size_t kMaxValue = 259;  // a 260-unit buffer with its NUL

    // False when the file cannot be read.
    bool Load(const std::string& path);

    std::optional<std::u16string> String(const std::string& section, const std::string& key) const;
    // The leading decimal digits of the value (an optional sign first); `fallback` when the key is missing.
    int32_t Integer(const std::string& section, const std::string& key, int32_t fallback) const;

private:
    std::map<std::string, std::u16string> values_;  // "section\nkey" in lower case
};
