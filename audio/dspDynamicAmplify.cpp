#include "audio/dspDynamicAmplify.h"

#include <bit>

HRESULT TDCDynamicAmplify::QueryInterface(const IID& riid, void** out)
{
    if (!out) return E_POINTER;
    if (AnswerInterface<IDCDynamicAmplify>(this, riid, out) || AnswerInterface<IUnknown>(this, riid, out))
        return S_OK;
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT TDCDynamicAmplify::get_CurrentAmplification(uint32_t* amplificationBits)
{
    if (!amplificationBits) return E_POINTER;
    *amplificationBits = std::bit_cast<uint32_t>(fLastAmp);
    return S_OK;
}
