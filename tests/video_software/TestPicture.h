#pragma once
// Bottom-up 24-bit pictures for the scaler's tests, allocated up to their last pixel and no
// further, so that any read or write past the frame lands outside the allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

struct TestPicture {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    std::vector<uint8_t> bytes;

    uint8_t* Pixel(int32_t x, int32_t y) { return bytes.data() + static_cast<std::size_t>(y) * stride + x * 3; }
    const uint8_t* Pixel(int32_t x, int32_t y) const
    {
        return bytes.data() + static_cast<std::size_t>(y) * stride + x * 3;
    }
};

// Every byte, row padding included, set to `fill`.
TestPicture FilledPicture(int32_t width, int32_t height, int32_t stride, uint8_t fill);
// Random pixels (the same for the same seed).
TestPicture RandomPicture(int32_t width, int32_t height, int32_t stride, uint32_t seed);
