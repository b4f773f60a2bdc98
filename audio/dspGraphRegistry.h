#pragma once
// Stands in for the running object table, where graph inspection tools would find a graph: a
// process-wide table of graph names that nothing outside the process reads.
#include "platform/dshow/FilterInterfaces.h"

#include <cstdint>
#include <string>

namespace GraphRegistry {

// Enters the graph under "FilterGraph <address> pid <pid>!"; the cookie is never 0.
uint32_t Register(IFilterGraph* graph);
void Revoke(uint32_t cookie);
// The name registered under `cookie`, empty when none.
std::string NameOf(uint32_t cookie);

}  // namespace GraphRegistry
