#pragma once
// Set by the engine while the splitter changes streams (which stops and restarts the graph): the
// video renderer then keeps its picture through the stop. Process-wide, as the engine is.
#include <atomic>

inline std::atomic<bool> gStreamSwitching{false};
