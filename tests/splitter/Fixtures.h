#pragma once
// The media files made by tests/media/make-fixtures.sh, found through $ORBISK_FIXTURES.
#include <cstdlib>
#include <string>

inline std::string FixturePath(const std::string& name)
{
    const char* folder = std::getenv("ORBISK_FIXTURES");
    return std::string(folder ? folder : "ORBISK_FIXTURES-not-set") + "/" + name;
}
