#pragma once
// What a test hands the video renderer filter directly: the connection's type and the samples.
#include "platform/com/ComPtr.h"
#include "platform/dshow/MediaType.h"
#include "platform/dshow/FilterInterfaces.h"

#include <cstdint>
#include <vector>

// RGB video of `bits` per pixel (32 or 24) and the given size, square pixels.
AM_MEDIA_TYPE RgbType(int32_t width, int32_t height, int bits);
// A sample holding `frame`, with the given times.
ComPtr<IMediaSample> SampleOf(const std::vector<uint8_t>& frame, REFERENCE_TIME start, REFERENCE_TIME stop);
