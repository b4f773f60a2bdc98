#pragma once
// Settings of the video decoder filter ("LAVVideo.ax").
#include "platform/com/Unknown.h"

inline constexpr CLSID CLSID_LAVVideo = MakeGuid("{EE30215D-164F-4A92-A4EB-9D4C13390F9F}");

// Output pixel formats, by index (SetPixelFormat). Only these five are produced here.
enum LAVOutPixFmts : int32_t {
    LAVOutPixFmt_YV12 = 0,
    LAVOutPixFmt_NV12 = 1,
    LAVOutPixFmt_YUV420P10 = 5,  // 10-bit 4:2:0 in three 16-bit planes
    LAVOutPixFmt_RGB32 = 11,
    LAVOutPixFmt_RGB24 = 12,
    LAVOutPixFmt_NB = 18,
};

enum LAVHWAccel : int32_t {
    HWAccel_None = 0,
    HWAccel_CUDA = 1,
    HWAccel_QuickSync = 2,
    HWAccel_DXVA2CopyBack = 3,  // here: VAAPI with copy-back to system memory
};

// RGB output range: 0 as input, 1 limited (16-235), 2 full (0-255).
struct ILAVVideoSettings : IUnknown {
    static constexpr IID iid = MakeGuid("{FA40D6E9-4D38-4761-ADD2-71A9EC5FD32F}");
    virtual HRESULT SetRuntimeConfig(bool runtimeConfig) = 0;
    virtual HRESULT SetFormatConfiguration(int32_t codec, bool enabled) = 0;
    virtual bool GetFormatConfiguration(int32_t codec) = 0;
    // 0 = automatic (one per core).
    virtual HRESULT SetNumThreads(uint32_t threads) = 0;
    virtual uint32_t GetNumThreads() = 0;
    // 0 = ignore the stream's aspect ratio, 1 = use it, 2 = use it unless the container says else.
    virtual HRESULT SetStreamAR(uint32_t streamAR) = 0;
    virtual uint32_t GetStreamAR() = 0;
    virtual HRESULT SetPixelFormat(int32_t pixFmt, bool enabled) = 0;
    virtual bool GetPixelFormat(int32_t pixFmt) = 0;
    virtual HRESULT SetRGBOutputRange(uint32_t range) = 0;
    virtual uint32_t GetRGBOutputRange() = 0;
    virtual HRESULT SetHWAccel(LAVHWAccel hwAccel) = 0;
    virtual LAVHWAccel GetHWAccel() = 0;
    virtual HRESULT SetHWAccelCodec(int32_t hwAccelCodec, bool enabled) = 0;
    virtual bool GetHWAccelCodec(int32_t hwAccelCodec) = 0;
    // Deinterlacing: field order 0 auto, 1 top first, 2 bottom first.
    virtual HRESULT SetDeintFieldOrder(uint32_t order) = 0;
    virtual HRESULT SetDeintForce(bool force) = 0;          // deinterlace everything flagged interlaced
    virtual HRESULT SetSWDeintMode(uint32_t mode) = 0;      // 0 none, 1 yadif, 2 bwdif
    virtual HRESULT SetSWDeintOutput(uint32_t output) = 0;  // 0 frame rate, 1 field rate
    virtual HRESULT SetDitherMode(uint32_t mode) = 0;
    virtual HRESULT SetHWAccelDeintMode(uint32_t mode) = 0;
};
