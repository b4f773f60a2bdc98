/*
 * Included by the version tests so that failing comparisons show readable versions instead of raw
 * bytes.
 */
#pragma once
// GoogleTest prints versions as major.minor.release.build.
#include "integration/update/ProgramVersion.h"

#include <ostream>

inline void PrintTo(const ProgramVersion& v, std::ostream* out)
{
    *out << v.major << '.' << v.minor << '.' << v.release << '.' << v.build;
}
