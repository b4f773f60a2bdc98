#pragma once
// Settings of the auto-leveler's dynamic amplification. Booleans: -1 true, 0 false out;
// any non-zero value counts as true in.
#include "platform/com/Unknown.h"

#include <cstdint>

struct IDCDynamicAmplify : IUnknown {
    static constexpr IID iid = MakeGuid("{0B60A7EC-A76F-4526-AE29-FF1FD8EA7DC3}");
    virtual HRESULT get_Enabled(int32_t* enabled) = 0;
    virtual HRESULT set_Enabled(int32_t enabled) = 0;
    virtual HRESULT get_AttackTime(uint32_t* attackTime) = 0;
    virtual HRESULT set_AttackTime(uint32_t attackTime) = 0;
    virtual HRESULT get_ReleaseTime(uint32_t* releaseTime) = 0;
    virtual HRESULT set_ReleaseTime(uint32_t releaseTime) = 0;
    virtual HRESULT get_MaxAmplification(uint32_t* maxAmplification) = 0;
    virtual HRESULT set_MaxAmplification(uint32_t maxAmplification) = 0;
    // The bit pattern of the current single-precision amplification factor.
    virtual HRESULT get_CurrentAmplification(uint32_t* amplificationBits) = 0;

protected:
    ~IDCDynamicAmplify() = default;
};
