#pragma once
// A video sample that can show its picture's planes where they lie: apart, each with its own row
// stride. The video decoder hands its decoded pictures on this way instead of copying them into
// the sample's buffer. GetPointer still gives the buffer in the media type's layout (the planes
// are copied there when it is first asked for), so a reader that never asks for the planes sees
// the sample it always saw.
#include "platform/dshow/FilterInterfaces.h"

struct SamplePlanes {
    // The luma plane's samples a row and its rows, as the media type lays the picture out.
    int32_t width = 0, height = 0;
    // Y, then Cb and Cr; NV12: Y, then the interleaved CbCr. Unused planes null.
    const uint8_t* data[3] = {};
    int32_t strides[3] = {};  // bytes from one row to the next
};

struct IPlanarSample : IUnknown {
    static constexpr IID iid = MakeGuid("{AD12DD27-2FF1-4694-A152-2208DD31AB2D}");
    // The planes stay valid while the sample is held.
    virtual HRESULT GetPlanes(SamplePlanes* planes) = 0;
};
