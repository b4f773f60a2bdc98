/*
 * Builds test pictures whose buffer ends right after the last pixel. RandomPicture reuses
 * FilledPicture's sizing and then overwrites every byte from a generator seeded with `seed`.
 */
#include "TestPicture.h"

#include <random>

TestPicture FilledPicture(int32_t width, int32_t height, int32_t stride, uint8_t fill)
{
    TestPicture picture{width, height, stride, {}};
    if (width > 0 && height > 0) {
        // Every row but the last takes a full stride, and the last takes only width*3 bytes. For
        // example, width 4, height 3 and stride 16 give 32 + 12 = 44 bytes. A zero or negative
        // width or height leaves `bytes` empty.
        picture.bytes.assign(static_cast<size_t>(stride) * (height - 1) + static_cast<size_t>(width) * 3, fill);
    }
    return picture;
}

TestPicture RandomPicture(int32_t width, int32_t height, int32_t stride, uint32_t seed)
{
    TestPicture picture = FilledPicture(width, height, stride, 0);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (uint8_t& b : picture.bytes) {
        b = static_cast<uint8_t>(byte(random));
    }
    return picture;
}
