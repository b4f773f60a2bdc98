/*
 * Reads the /proc/self/exe symlink to find the running executable, then lower-cases its file name.
 */
#include "audio/dspHostProcess.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

std::string HostExecutableName()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    std::string name = exe.filename().string();
    // Going through unsigned char keeps tolower's argument in range for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}
