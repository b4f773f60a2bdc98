/*
 * Every ILAVVideoSettings setter and getter holds the holder's mutex for its whole read or write
 * of settings_, so a caller on another thread never sees a half-changed record. Snapshot copies
 * the record under the same lock, which gives the filter one consistent copy to work from. Setters
 * whose values are numbered choices refuse anything above the highest with E_INVALIDARG before
 * locking, since the check needs no shared state; the other setters store what they are given. The
 * default record turns on each pixel format that OutputPixelFormats lists.
 */
#include "filters/video/VideoSettings.h"

#include "filters/video/VideoCodecTable.h"

// Each format's switch is addressed by its settingIndex, the same index SetPixelFormat and
// GetPixelFormat take, so the defaults start with each listed format on and any index not listed
// off.
VideoSettings::VideoSettings() : codecs(MakeVideoCodecSwitches()), hardwareCodecs(MakeVideoHardwareCodecSwitches())
{
    for (const auto& info : OutputPixelFormats()) pixelFormats[size_t(info.settingIndex)] = true;
}

// Maps the format to its settingIndex through InfoOf and reads that switch, so a format turned off
// through SetPixelFormat reads false here.
bool VideoSettings::PixelFormatEnabled(OutputPixelFormat format) const
{
    return pixelFormats[size_t(InfoOf(format).settingIndex)];
}

VideoSettings VideoSettingsHolder::Snapshot() const
{
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is held, so setter calls made after this returns do not
    // change a snapshot already taken.
    return settings_;
}

HRESULT VideoSettingsHolder::SetRuntimeConfig(bool runtimeConfig)
{
    std::lock_guard lock(mutex_);
    settings_.runtimeConfig = runtimeConfig;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetFormatConfiguration(int32_t codec, bool enabled)
{
    std::lock_guard lock(mutex_);
    // A codec number that Set rejects is reported to the caller as E_INVALIDARG.
    return settings_.codecs.Set(codec, enabled) ? S_OK : E_INVALIDARG;
}

bool VideoSettingsHolder::GetFormatConfiguration(int32_t codec)
{
    std::lock_guard lock(mutex_);
    return settings_.codecs.Get(codec);
}

HRESULT VideoSettingsHolder::SetNumThreads(uint32_t threads)
{
    std::lock_guard lock(mutex_);
    settings_.threads = threads;
    return S_OK;
}

uint32_t VideoSettingsHolder::GetNumThreads()
{
    std::lock_guard lock(mutex_);
    return settings_.threads;
}

HRESULT VideoSettingsHolder::SetStreamAR(uint32_t streamAR)
{
    // The accepted choices are 0, 1 and 2 as VideoSettings describes them; anything larger is
    // refused.
    if (streamAR > 2) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    settings_.streamAR = streamAR;
    return S_OK;
}

uint32_t VideoSettingsHolder::GetStreamAR()
{
    std::lock_guard lock(mutex_);
    return settings_.streamAR;
}

HRESULT VideoSettingsHolder::SetPixelFormat(int32_t pixFmt, bool enabled)
{
    // The index must lie in [0, LAVOutPixFmt_NB), the size of pixelFormats, so the vector is never
    // indexed out of range; out-of-range input gives E_INVALIDARG here and false in
    // GetPixelFormat.
    if (pixFmt < 0 || pixFmt >= LAVOutPixFmt_NB) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    settings_.pixelFormats[size_t(pixFmt)] = enabled;
    return S_OK;
}

bool VideoSettingsHolder::GetPixelFormat(int32_t pixFmt)
{
    if (pixFmt < 0 || pixFmt >= LAVOutPixFmt_NB) return false;
    std::lock_guard lock(mutex_);
    return settings_.pixelFormats[size_t(pixFmt)];
}

HRESULT VideoSettingsHolder::SetRGBOutputRange(uint32_t range)
{
    // 0, 1 and 2 are the three ranges named in VideoSettings; larger values are refused.
    if (range > 2) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    settings_.rgbRange = range;
    return S_OK;
}

uint32_t VideoSettingsHolder::GetRGBOutputRange()
{
    std::lock_guard lock(mutex_);
    return settings_.rgbRange;
}

HRESULT VideoSettingsHolder::SetHWAccel(LAVHWAccel hwAccel)
{
    std::lock_guard lock(mutex_);
    settings_.hwAccel = hwAccel;
    return S_OK;
}

LAVHWAccel VideoSettingsHolder::GetHWAccel()
{
    std::lock_guard lock(mutex_);
    return settings_.hwAccel;
}

HRESULT VideoSettingsHolder::SetHWAccelCodec(int32_t hwAccelCodec, bool enabled)
{
    std::lock_guard lock(mutex_);
    return settings_.hardwareCodecs.Set(hwAccelCodec, enabled) ? S_OK : E_INVALIDARG;
}

bool VideoSettingsHolder::GetHWAccelCodec(int32_t hwAccelCodec)
{
    std::lock_guard lock(mutex_);
    return settings_.hardwareCodecs.Get(hwAccelCodec);
}

HRESULT VideoSettingsHolder::SetDeintFieldOrder(uint32_t order)
{
    if (order > 2) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    settings_.deinterlace.fieldOrder = order;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetDeintForce(bool force)
{
    std::lock_guard lock(mutex_);
    settings_.deinterlaceForce = force;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetSWDeintMode(uint32_t mode)
{
    if (mode > 2) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    settings_.deinterlace.mode = mode;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetSWDeintOutput(uint32_t output)
{
    if (output > 1) return E_INVALIDARG;
    std::lock_guard lock(mutex_);
    // Only 0 and 1 are accepted: 1 turns fieldRate on and 0 turns it off.
    settings_.deinterlace.fieldRate = output == 1;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetDitherMode(uint32_t mode)
{
    std::lock_guard lock(mutex_);
    settings_.ditherMode = mode;
    return S_OK;
}

HRESULT VideoSettingsHolder::SetHWAccelDeintMode(uint32_t mode)
{
    std::lock_guard lock(mutex_);
    settings_.hwDeintMode = mode;
    return S_OK;
}
