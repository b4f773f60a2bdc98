#pragma once
#include <chrono>

// Milliseconds on the monotonic clock.
inline double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
