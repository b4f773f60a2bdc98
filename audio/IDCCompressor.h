#pragma once
// Settings of the RMS compressor. Booleans: -1 true, 0 false out; any non-zero value counts as
// true in. Times in seconds, levels in decibels.
#include "platform/com/Unknown.h"

#include <cstdint>

struct IDCCompressor : IUnknown {
    static constexpr IID iid = MakeGuid("{E93CF724-B897-4A50-825B-AC8FFDCA937B}");
    virtual HRESULT get_Enabled(int32_t* enabled) = 0;
    virtual HRESULT set_Enabled(int32_t enabled) = 0;
    virtual HRESULT get_AttackTime(float* attackTime) = 0;
    virtual HRESULT set_AttackTime(float attackTime) = 0;
    virtual HRESULT get_DecayTime(float* decayTime) = 0;
    virtual HRESULT set_DecayTime(float decayTime) = 0;
    virtual HRESULT get_ThresholdDB(float* thresholdDB) = 0;
    virtual HRESULT set_ThresholdDB(float thresholdDB) = 0;
    virtual HRESULT get_Ratio(float* ratio) = 0;
    virtual HRESULT set_Ratio(float ratio) = 0;
    virtual HRESULT get_GainDB(float* gainDB) = 0;
    virtual HRESULT set_GainDB(float gainDB) = 0;

protected:
    ~IDCCompressor() = default;
};
