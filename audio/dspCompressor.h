#pragma once
// Feed-forward RMS compressor with make-up gain: signals below the threshold get the full gain,
// louder ones are pulled down at the ratio first.
#include "audio/IDCCompressor.h"
#include "audio/dspChunking.h"
#include "audio/dspEffectIdentity.h"
#include "audio/dspSetting.h"
#include "platform/com/RefCounted.h"

#include <cstdint>
#include <vector>

class TDCCompressor final : public IDCCompressor {
public:
    TDCCompressor();

    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        return AnswerEffectInterface<IDCCompressor>(this, riid, out);
    }

    HRESULT get_Enabled(int32_t* enabled) override { return fEnabled.Report(enabled); }
    HRESULT set_Enabled(int32_t enabled) override { return fEnabled.Assign(enabled); }
    HRESULT get_AttackTime(float* attackTime) override { return fAttackTime.Report(attackTime); }
    HRESULT set_AttackTime(float attackTime) override;
    HRESULT get_DecayTime(float* decayTime) override { return fDecayTime.Report(decayTime); }
    HRESULT set_DecayTime(float decayTime) override;
    HRESULT get_ThresholdDB(float* thresholdDB) override { return fThresholdDB.Report(thresholdDB); }
    HRESULT set_ThresholdDB(float thresholdDB) override { return fThresholdDB.Assign(thresholdDB); }
    HRESULT get_Ratio(float* ratio) override { return fRatio.Report(ratio); }
    HRESULT set_Ratio(float ratio) override { return fRatio.Assign(ratio); }
    HRESULT get_GainDB(float* gainDB) override { return fGainDB.Report(gainDB); }
    HRESULT set_GainDB(float gainDB) override { return fGainDB.Assign(gainDB); }

    // The effect list's operations. The gain state and the RMS ring carry over buffers, seeks and
    // enable changes; only a new window length (a new sampling rate) restarts the ring.
    bool Enabled() const { return fEnabled.Get(); }
    void Enable(bool enabled) { fEnabled.Set(enabled); }
    void Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits, int32_t rate);

    // Samples in the RMS window (both channels of a frame count).
    int32_t WindowLength() const { return fCircleSize; }

    ORBISK_COM_REFCOUNT(TDCCompressor)

private:
    ~TDCCompressor() = default;

    void PrepareFor(int32_t rate);
    double SmoothingFactor(float time) const;
    void Compress(double* samples, size_t count);

    TDCSetting<float> fAttackTime{0.05f};
    TDCSetting<float> fDecayTime{0.5f};
    TDCSetting<float> fThresholdDB{-12.0f};
    TDCSetting<float> fRatio{2.0f};
    TDCSetting<float> fGainDB{0.0f};
    const float fRMSWindow = 2.0f;  // milliseconds
    const float fAchiement = 0.9f;  // share of a gain change reached after the attack or decay time

    int32_t fCircleSize = 2;
    std::vector<double> fCircle;  // squared samples of the window
    int32_t fCirclePos = 0;
    double fRMSSum = 0.0;

    TDCSetting<double> fSamplePeriod{0.0};
    double fThreshold = 1.0;
    double fGain = 1.0;
    TDCSetting<double> fAttackFactor{0.0};
    TDCSetting<double> fDecayFactor{0.0};
    double fCurrentGain = 1.0;

    std::vector<double> fBuffer;  // one chunk as doubles; grows, never shrinks
    TDCSwitch fEnabled{false};
    int32_t fSampleSize = kDefaultChunkFrames;
};
