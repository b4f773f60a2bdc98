#pragma once
// A program version: major, minor, release and build, 16 bits each. Versions compare by major,
// then minor, release and build, the order of the 64-bit number they form.
#include <QString>

#include <compare>
#include <cstdint>

struct ProgramVersion {
    uint16_t major = 0;
    uint16_t minor = 0;
    uint16_t release = 0;
    uint16_t build = 0;

    auto operator<=>(const ProgramVersion&) const = default;
};

// Splits the text at its first three dots into four parts (missing parts are empty). Each part is
// an optional '+' or '-' and decimal digits, read up to the first other character; a part without
// digits is 0; the value keeps its low 16 bits.
ProgramVersion ParseVersion(const QString& text);

// "major.minor.release.build" in decimal, e.g. "3.4.5.6".
QString FormatVersion(const ProgramVersion& version);

// The running program's version (the build's project version).
ProgramVersion GetOwnVersion();
