/*
 * Builds the hive file paths from environment variables, falling back to the password database for
 * the home folder.
 */
#include "platform/registry/Hives.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr const char* kHiveFile = "/registry.db";

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one both read as empty, so both fall back.
    return value ? value : "";
}

std::string HomeFolder()
{
    std::string home = Environment("HOME");
    if (home.empty())
        if (const passwd* user = getpwuid(getuid())) home = user->pw_dir;
    return home;
}

}  // namespace

std::string UserConfigFolder()
{
    if (std::string folder = Environment("ORBISK_CONFIG_DIR"); !folder.empty()) return folder;
    std::string config = Environment("XDG_CONFIG_HOME");
    // XDG ignores a relative value.
    if (config.empty() || config.front() != '/') config = HomeFolder() + "/.config";
    return config + "/orbisk";
}

std::string UserHivePath() { return UserConfigFolder() + kHiveFile; }

std::string MachineHivePath() { return std::string("/etc/orbisk") + kHiveFile; }
