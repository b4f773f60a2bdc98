/*
 * Splits one packed frame buffer into plane pointers and strides: RGB is one plane of 4 bytes per
 * pixel, NV12 is luma plus interleaved chroma, and the planar layouts are three planes.
 */
#include "video/FrameLayout.h"

SamplePlanes PlanesOf(FrameLayout layout, int32_t width, int32_t height, const uint8_t* buffer)
{
    SamplePlanes planes;
    planes.width = width;
    planes.height = height;
    planes.data[0] = buffer;
    if (layout == FrameLayout::RGB) {
        planes.strides[0] = width * 4;
        return planes;
    }
    const int32_t sampleBytes = SampleBytes(layout);
    const int32_t stride = width * sampleBytes;
    const uint8_t* chroma = buffer + size_t(stride) * size_t(height);
    planes.strides[0] = stride;
    if (layout == FrameLayout::NV12) {
        planes.data[1] = chroma;
        planes.strides[1] = stride;
        return planes;
    }
    const int32_t chromaStride = width / 2 * sampleBytes;
    // For 1920 x 1080 YV12 the chroma stride is 960, so the second chroma plane starts 960 x 540
    // bytes after the first; odd heights round the chroma rows up.
    const uint8_t* second = chroma + size_t(chromaStride) * size_t((height + 1) / 2);
    // YV12 holds Cr before Cb.
    const bool cbFirst = layout == FrameLayout::YUV420P10;
    planes.data[1] = cbFirst ? chroma : second;
    planes.data[2] = cbFirst ? second : chroma;
    planes.strides[1] = planes.strides[2] = chromaStride;
    return planes;
}
