#pragma once
// The running program's executable, as the filter's host check needs it.
#include <string>

// File name of /proc/self/exe without its folder, lower-cased; empty when it cannot be read.
std::string HostExecutableName();
