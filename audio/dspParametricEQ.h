#pragma once
// Parametric equalizer: one peaking section per channel (up to ten), or channel 0's section for
// every channel unless Seperate is set. Each channel keeps its own filter history either way;
// channels above the tenth pass untouched. On creation: 1000 Hz, 0 dB, Q 1 (no change).
#include "audio/IDCParametricEQ.h"
#include "audio/dspChunking.h"
#include "audio/dspEffectIdentity.h"
#include "audio/dspPeakingFilter.h"
#include "audio/dspSampleFormat.h"
#include "audio/dspSetting.h"
#include "platform/com/RefCounted.h"

#include <array>
#include <cstdint>

class TDCParametricEQ final : public IDCParametricEQ {
public:
    TDCParametricEQ() = default;

    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        return AnswerEffectInterface<IDCParametricEQ>(this, riid, out);
    }

    HRESULT get_Enabled(int32_t* enabled) override { return fEnabled.Report(enabled); }
    HRESULT set_Enabled(int32_t enabled) override { return fEnabled.Assign(enabled); }
    HRESULT get_Seperate(int32_t* seperate) override { return fSeperate.Report(seperate); }
    HRESULT set_Seperate(int32_t seperate) override { return fSeperate.Assign(seperate); }
    HRESULT get_Frequency(uint32_t channel, float* frequency) override { return fFrequency.Report(channel, frequency); }
    HRESULT set_Frequency(uint32_t channel, float frequency) override { return fFrequency.Assign(channel, frequency); }
    HRESULT get_Gain(uint32_t channel, float* gain) override { return fGain.Report(channel, gain); }
    HRESULT set_Gain(uint32_t channel, float gain) override { return fGain.Assign(channel, gain); }
    HRESULT get_Q(uint32_t channel, float* q) override { return fQ.Report(channel, q); }
    HRESULT set_Q(uint32_t channel, float q) override { return fQ.Assign(channel, q); }

    // The effect list's operations. Settings take effect at the next buffer.
    bool Enabled() const { return fEnabled.Get(); }
    void Enable(bool enabled) { fEnabled.Set(enabled); }
    void Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits, int32_t rate);
    // Forgets the filter history (seek, new stream).
    void Flush();

    ORBISK_COM_REFCOUNT(TDCParametricEQ)

private:
    ~TDCParametricEQ() = default;

    void ProcessChunk(uint8_t* chunk, int32_t bytes, TDCSampleFormat format, int32_t channels, int32_t bytesPerSample,
                      int32_t rate);

    TDCChannelSettings<float> fFrequency{1000.0f};
    TDCChannelSettings<float> fGain{0.0f};
    TDCChannelSettings<float> fQ{1.0f};
    TDCSwitch fSeperate{false};
    TDCSwitch fEnabled{false};
    int32_t fSampleSize = kDefaultChunkFrames;
    std::array<TDCPeakingFilter::History, kDCSettingChannels> fHistory{};
};
