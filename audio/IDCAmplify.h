#pragma once
// Settings of the fixed per-channel amplifier. Booleans: -1 true, 0 false out; any non-zero value
// counts as true in. A volume of 10000 leaves a channel unchanged; channels 0 to 9 exist.
#include "platform/com/Unknown.h"

#include <cstdint>

struct IDCAmplify : IUnknown {
    static constexpr IID iid = MakeGuid("{3FB0116F-52EE-4286-BF3A-65C0055EAA45}");
    virtual HRESULT get_Enabled(int32_t* enabled) = 0;
    virtual HRESULT set_Enabled(int32_t enabled) = 0;
    virtual HRESULT get_Seperate(int32_t* seperate) = 0;
    virtual HRESULT set_Seperate(int32_t seperate) = 0;
    virtual HRESULT get_Volume(uint32_t channel, int32_t* volume) = 0;
    virtual HRESULT set_Volume(uint32_t channel, int32_t volume) = 0;

protected:
    ~IDCAmplify() = default;
};
