#pragma once
// The auto-leveler's dynamic amplification: its settings are kept and reported, but the effect
// chain passes audio through it untouched (the compressor does the audible work).
#include "audio/IDCDynamicAmplify.h"
#include "audio/dspEffectIdentity.h"
#include "audio/dspSetting.h"
#include "platform/com/RefCounted.h"

class TDCDynamicAmplify final : public IDCDynamicAmplify {
public:
    TDCDynamicAmplify() = default;

    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        return AnswerEffectInterface<IDCDynamicAmplify>(this, riid, out);
    }

    HRESULT get_Enabled(int32_t* enabled) override { return fEnabled.Report(enabled); }
    HRESULT set_Enabled(int32_t enabled) override { return fEnabled.Assign(enabled); }
    HRESULT get_AttackTime(uint32_t* attackTime) override { return fAttackTime.Report(attackTime); }
    HRESULT set_AttackTime(uint32_t attackTime) override { return fAttackTime.Assign(attackTime); }
    HRESULT get_ReleaseTime(uint32_t* releaseTime) override { return fReleaseTime.Report(releaseTime); }
    HRESULT set_ReleaseTime(uint32_t releaseTime) override { return fReleaseTime.Assign(releaseTime); }
    HRESULT get_MaxAmplification(uint32_t* maxAmplification) override
    {
        return fMaxAmplification.Report(maxAmplification);
    }
    HRESULT set_MaxAmplification(uint32_t maxAmplification) override
    {
        return fMaxAmplification.Assign(maxAmplification);
    }
    HRESULT get_CurrentAmplification(uint32_t* amplificationBits) override;

    // The effect list's enable operation.
    bool Enabled() const { return fEnabled.Get(); }
    void Enable(bool enabled) { fEnabled.Set(enabled); }

    ORBISK_COM_REFCOUNT(TDCDynamicAmplify)

private:
    ~TDCDynamicAmplify() = default;

    const float fLastAmp = 1.0f;  // nothing processes audio here, so nothing moves it
    TDCSetting<uint32_t> fReleaseTime{3000};
    TDCSetting<uint32_t> fAttackTime{1000};
    TDCSwitch fEnabled{false};
    TDCSetting<uint32_t> fMaxAmplification{10000};
};
