#pragma once
// Settings of the audio decoder filter ("LAVAudio.ax").
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_LAVAudio = MakeGuid("{E8E73B6B-4CB3-44A4-BE99-4F7BCB96E491}");

struct ILAVAudioSettings : IUnknown {
    static constexpr IID iid = MakeGuid("{4158A22B-6553-45D0-8069-24716F8FF171}");
    virtual HRESULT SetRuntimeConfig(bool runtimeConfig) = 0;
    virtual HRESULT SetFormatConfiguration(int32_t codec, bool enabled) = 0;
    virtual bool GetFormatConfiguration(int32_t codec) = 0;
    // Keep audio time stamps continuous against the clock.
    virtual HRESULT SetAutoAVSync(bool enabled) = 0;
    virtual bool GetAutoAVSync() = 0;
    virtual HRESULT SetTrayIcon(bool enabled) = 0;
    virtual bool GetTrayIcon() = 0;
};
