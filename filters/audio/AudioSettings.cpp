/*
 * Keeps the audio decoder's settings in one record behind a mutex. Each setter and getter locks it
 * for a single field, and Snapshot returns a copy, so the filter reads all the values from one
 * moment without holding the lock while it works. The codec switches start from the table
 * MakeAudioCodecSwitches builds.
 */
#include "filters/audio/AudioSettings.h"

#include "filters/audio/AudioCodecTable.h"

AudioSettings::AudioSettings() : codecs(MakeAudioCodecSwitches()) {}

AudioSettings AudioSettingsHolder::Snapshot() const
{
    std::lock_guard lock(mutex_);
    return settings_;
}

HRESULT AudioSettingsHolder::SetRuntimeConfig(bool runtimeConfig)
{
    std::lock_guard lock(mutex_);
    settings_.runtimeConfig = runtimeConfig;
    return S_OK;
}

HRESULT AudioSettingsHolder::SetFormatConfiguration(int32_t codec, bool enabled)
{
    std::lock_guard lock(mutex_);
    // An index that the switches refuse gives E_INVALIDARG.
    return settings_.codecs.Set(codec, enabled) ? S_OK : E_INVALIDARG;
}

bool AudioSettingsHolder::GetFormatConfiguration(int32_t codec)
{
    std::lock_guard lock(mutex_);
    return settings_.codecs.Get(codec);
}

HRESULT AudioSettingsHolder::SetAutoAVSync(bool enabled)
{
    std::lock_guard lock(mutex_);
    settings_.autoAVSync = enabled;
    return S_OK;
}

bool AudioSettingsHolder::GetAutoAVSync()
{
    std::lock_guard lock(mutex_);
    return settings_.autoAVSync;
}

HRESULT AudioSettingsHolder::SetTrayIcon(bool enabled)
{
    std::lock_guard lock(mutex_);
    settings_.trayIcon = enabled;
    return S_OK;
}

bool AudioSettingsHolder::GetTrayIcon()
{
    std::lock_guard lock(mutex_);
    return settings_.trayIcon;
}
