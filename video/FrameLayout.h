#pragma once
// How a frame handed to the presenter lies in its buffer (rows `Width` samples apart for YUV, the
// stream's width being rounded up to even).
#include "platform/dshow/PlanarSample.h"

#include <cstdint>

enum class FrameLayout {
    RGB,        // bottom-up: RGB32 with OpenGL, RGB24 drawn in software
    NV12,       // luma, then interleaved U/V at half height; top-down
    YV12,       // luma, then the V and the U plane at half width and height; top-down
    YUV420P10,  // as YV12 with two-byte samples (10 bits used) and the planes in Y, U, V order
};

// The bytes of one sample of a YUV layout.
inline int32_t SampleBytes(FrameLayout layout) { return layout == FrameLayout::YUV420P10 ? 2 : 1; }

// A frame for the presenter: one buffer in the stream's layout, or (planes.data[0] set) its
// planes where the decoder left them.
struct FramePicture {
    const uint8_t* buffer = nullptr;
    int32_t size = 0;
    SamplePlanes planes;
};

// The planes of a `width` x `height` frame in one buffer in `layout`. RGB: the one plane, its rows
// bottom-up as OpenGL reads them.
SamplePlanes PlanesOf(FrameLayout layout, int32_t width, int32_t height, const uint8_t* buffer);
