#pragma once
// Settings of the parametric equalizer: one peaking section per channel (0 to 9). Booleans: -1
// true, 0 false out; any non-zero value counts as true in. Frequency in Hz, gain in decibels.
#include "platform/com/Unknown.h"

#include <cstdint>

struct IDCParametricEQ : IUnknown {
    static constexpr IID iid = MakeGuid("{A51C1B92-5C17-40FB-A1E2-685F329D97CF}");
    virtual HRESULT get_Enabled(int32_t* enabled) = 0;
    virtual HRESULT set_Enabled(int32_t enabled) = 0;
    virtual HRESULT get_Seperate(int32_t* seperate) = 0;
    virtual HRESULT set_Seperate(int32_t seperate) = 0;
    virtual HRESULT get_Frequency(uint32_t channel, float* frequency) = 0;
    virtual HRESULT set_Frequency(uint32_t channel, float frequency) = 0;
    virtual HRESULT get_Gain(uint32_t channel, float* gain) = 0;
    virtual HRESULT set_Gain(uint32_t channel, float gain) = 0;
    virtual HRESULT get_Q(uint32_t channel, float* q) = 0;
    virtual HRESULT set_Q(uint32_t channel, float q) = 0;

protected:
    ~IDCParametricEQ() = default;
};
