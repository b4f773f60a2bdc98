/*
 * Picks the filter folder from where the running program lies: a Filters folder beside it wins,
 * else the install-relative path; if the program's path cannot be read, the relative "Filters/" is
 * used.
 */
#include "engine/FiltersFolder.h"

#include <filesystem>
#include <system_error>

std::string FiltersDirBeside(const std::string& programDir, const std::string& installedRelative)
{
    const std::filesystem::path program(programDir);
    std::error_code error;
    if (std::filesystem::is_directory(program / "Filters", error)) return (program / "Filters/").string();
    // Appending an empty part gives the trailing '/'.
    return (program / installedRelative / "").lexically_normal().string();
}

std::string DefaultFiltersDir()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "Filters/";
    return FiltersDirBeside(program.parent_path().string(), ORBISK_FILTERS_FROM_PROGRAM);
}
