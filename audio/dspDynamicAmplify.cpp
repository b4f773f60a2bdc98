/*
 * Reports the fixed 1.0 gain as its float bit pattern in an unsigned integer.
 */
#include "audio/dspDynamicAmplify.h"

#include <bit>

HRESULT TDCDynamicAmplify::get_CurrentAmplification(uint32_t* amplificationBits)
{
    if (!amplificationBits) return E_POINTER;
    *amplificationBits = std::bit_cast<uint32_t>(fLastAmp);
    return S_OK;
}
