#pragma once
// Where the running program finds its filter modules. In the build folder they lie in "Filters/"
// beside the program; installed, in a private library folder that the build names relative to the
// program's folder (bin/../lib/<multiarch>/orbisk/Filters), so any install prefix works.
#include <string>

// The folder of the running program's filter modules, ending with '/'.
std::string DefaultFiltersDir();

// The choice for a program in programDir: programDir + "Filters/" when that folder exists, else
// programDir + installedRelative, lexically normalised; both end with '/'.
std::string FiltersDirBeside(const std::string& programDir, const std::string& installedRelative);
