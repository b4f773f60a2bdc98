#pragma once
// The audio decoder's settings: ILAVAudioSettings over a locked record.
#include "filters/audio/LavAudioSettings.h"
#include "filters/decoding/CodecSwitches.h"

#include <mutex>

struct AudioSettings {
    bool runtimeConfig = false;
    bool autoAVSync = true;
    bool trayIcon = false;
    CodecSwitches codecs;

    AudioSettings();
};

// Implements the settings interface; IUnknown is left to the filter that derives from it.
class AudioSettingsHolder : public ILAVAudioSettings {
public:
    AudioSettings Snapshot() const;

    HRESULT SetRuntimeConfig(bool runtimeConfig) override;
    HRESULT SetFormatConfiguration(int32_t codec, bool enabled) override;
    bool GetFormatConfiguration(int32_t codec) override;
    HRESULT SetAutoAVSync(bool enabled) override;
    bool GetAutoAVSync() override;
    HRESULT SetTrayIcon(bool enabled) override;
    bool GetTrayIcon() override;

protected:
    ~AudioSettingsHolder() = default;

private:
    mutable std::mutex mutex_;
    AudioSettings settings_;
};
