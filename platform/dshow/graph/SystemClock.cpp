/*
 * Reads the steady clock in reference-time units and creates SystemClock instances.
 */
#include "platform/dshow/graph/SystemClock.h"

#include "platform/dshow/GraphInterfaces.h"

#include <chrono>

REFERENCE_TIME SystemClock::GetPrivateTime()
{
    using Units = std::chrono::duration<REFERENCE_TIME, std::ratio<1, kUnitsPerSecond>>;
    // The steady clock's epoch is unspecified, so only differences between two readings carry
    // meaning.
    return std::chrono::duration_cast<Units>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

HRESULT CreateSystemClock(IReferenceClock** clock)
{
    if (!clock) return E_POINTER;
    *clock = new SystemClock();
    return S_OK;
}
