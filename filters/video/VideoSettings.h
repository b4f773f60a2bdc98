#pragma once
// The video decoder's settings: ILAVVideoSettings over a locked record. The filter reads a copy
// when streaming starts and when it offers output types.
#include "filters/decoding/CodecSwitches.h"
#include "filters/video/Deinterlacer.h"
#include "filters/video/LavVideoSettings.h"
#include "filters/video/OutputPixelFormat.h"

#include <mutex>
#include <vector>

struct VideoSettings {
    bool runtimeConfig = false;
    uint32_t threads = 0;
    // 0: the aspect from the stream's parameters at connection only (later changes inside the
    //    bitstream are ignored; square pixels when none); 1: each picture's own aspect (the
    //    parameters' when a picture has none); 2: the parameters' when they have one, else the
    //    picture's.
    uint32_t streamAR = 2;
    std::vector<bool> pixelFormats = std::vector<bool>(LAVOutPixFmt_NB, false);
    uint32_t rgbRange = 2;  // 0 as the input, 1 limited, 2 full
    LAVHWAccel hwAccel = HWAccel_None;
    DeinterlaceSettings deinterlace;
    bool deinterlaceForce = false;
    uint32_t ditherMode = 0;
    uint32_t hwDeintMode = 0;
    CodecSwitches codecs;
    CodecSwitches hardwareCodecs;

    VideoSettings();
    bool PixelFormatEnabled(OutputPixelFormat format) const;
};

// Implements the settings interface; IUnknown is left to the filter that derives from it.
class VideoSettingsHolder : public ILAVVideoSettings {
public:
    VideoSettings Snapshot() const;

    HRESULT SetRuntimeConfig(bool runtimeConfig) override;
    HRESULT SetFormatConfiguration(int32_t codec, bool enabled) override;
    bool GetFormatConfiguration(int32_t codec) override;
    HRESULT SetNumThreads(uint32_t threads) override;
    uint32_t GetNumThreads() override;
    HRESULT SetStreamAR(uint32_t streamAR) override;
    uint32_t GetStreamAR() override;
    HRESULT SetPixelFormat(int32_t pixFmt, bool enabled) override;
    bool GetPixelFormat(int32_t pixFmt) override;
    HRESULT SetRGBOutputRange(uint32_t range) override;
    uint32_t GetRGBOutputRange() override;
    HRESULT SetHWAccel(LAVHWAccel hwAccel) override;
    LAVHWAccel GetHWAccel() override;
    HRESULT SetHWAccelCodec(int32_t hwAccelCodec, bool enabled) override;
    bool GetHWAccelCodec(int32_t hwAccelCodec) override;
    HRESULT SetDeintFieldOrder(uint32_t order) override;
    HRESULT SetDeintForce(bool force) override;
    HRESULT SetSWDeintMode(uint32_t mode) override;
    HRESULT SetSWDeintOutput(uint32_t output) override;
    HRESULT SetDitherMode(uint32_t mode) override;
    HRESULT SetHWAccelDeintMode(uint32_t mode) override;

protected:
    ~VideoSettingsHolder() = default;

private:
    mutable std::mutex mutex_;
    VideoSettings settings_;
};
