#pragma once
// The threads this process has now, as the kernel lists them (ended ones leave the list only once
// they have fully exited).
#include <filesystem>
#include <iterator>

inline std::ptrdiff_t ThreadCount()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}
