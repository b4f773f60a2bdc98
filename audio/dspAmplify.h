#pragma once
// Fixed per-channel gain. A volume of 10000 leaves a channel unchanged; integer samples are
// scaled in integer arithmetic, truncating toward zero, and saturate at their width.
#include "audio/IDCAmplify.h"
#include "audio/dspChunking.h"
#include "audio/dspEffectIdentity.h"
#include "audio/dspSampleFormat.h"
#include "audio/dspSetting.h"
#include "platform/com/RefCounted.h"

#include <cstdint>

class TDCAmplify final : public IDCAmplify {
public:
    static constexpr int32_t kUnityVolume = 10000;

    TDCAmplify() = default;

    HRESULT QueryInterface(const IID& riid, void** out) override
    {
        return AnswerEffectInterface<IDCAmplify>(this, riid, out);
    }

    HRESULT get_Enabled(int32_t* enabled) override { return fEnabled.Report(enabled); }
    HRESULT set_Enabled(int32_t enabled) override { return fEnabled.Assign(enabled); }
    HRESULT get_Seperate(int32_t* seperate) override { return fSeperate.Report(seperate); }
    HRESULT set_Seperate(int32_t seperate) override { return fSeperate.Assign(seperate); }
    HRESULT get_Volume(uint32_t channel, int32_t* volume) override { return fVolume.Report(channel, volume); }
    HRESULT set_Volume(uint32_t channel, int32_t volume) override { return fVolume.Assign(channel, volume); }

    // 0 for a channel above 9; setting one above 9 is ignored.
    int32_t GetVolume(uint32_t channel) const { return fVolume.Get(channel); }
    void SetVolume(uint32_t channel, int32_t volume) { fVolume.Set(channel, volume); }

    // The effect list's operations.
    bool Enabled() const { return fEnabled.Get(); }
    void Enable(bool enabled) { fEnabled.Set(enabled); }
    void Process(uint8_t* buffer, int32_t size, bool isFloat, int32_t channels, int32_t bits);

    ORBISK_COM_REFCOUNT(TDCAmplify)

private:
    ~TDCAmplify() = default;

    void ProcessChunk(uint8_t* chunk, int32_t bytes, TDCSampleFormat format, int32_t channels,
                      int32_t bytesPerSample) const;

    TDCChannelSettings<int32_t> fVolume{kUnityVolume};
    TDCSwitch fSeperate{false};
    TDCSwitch fEnabled{false};
    int32_t fSampleSize = kDefaultChunkFrames;
};
