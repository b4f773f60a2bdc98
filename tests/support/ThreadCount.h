#pragma once
// The threads this process has now, as the kernel lists them (ended ones leave the list only once
// they have fully exited); 0 when the list cannot be read. It never throws: the leak-check preload
// counts at exit in every program the tests start, some of which (man's filters) run in a sandbox
// that refuses the directory.
#include <filesystem>
#include <iterator>
#include <system_error>

inline std::ptrdiff_t ThreadCount()
{
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    return error ? 0 : std::distance(tasks, std::filesystem::directory_iterator());
}
