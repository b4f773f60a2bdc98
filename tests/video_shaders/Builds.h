#pragma once
// Every program is tested in both builds. CTest names each case after gtest's printout of its
// parameter, hence the printers.
#include "video/gl/ShaderModel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

inline auto BothBuilds() { return testing::Values(ShaderModel::PS2, ShaderModel::PS3); }

inline void PrintTo(ShaderModel model, std::ostream* os) { *os << (model == ShaderModel::PS3 ? "PS3" : "PS2"); }

// A build with a named case of a table.
template <class Case>
void PrintTo(const std::tuple<ShaderModel, Case>& param, std::ostream* os)
{
    PrintTo(std::get<0>(param), os);
    *os << "_" << std::get<1>(param).name;
}
