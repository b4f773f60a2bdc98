#pragma once
// How the presenter fits the picture into the window. The first three keep the picture's aspect
// ratio with black bars; dm16x9forced stretches to 16:9 and bends near-4:3 pictures.
#include <cstdint>

enum TDisplayMode : uint8_t {
    dmFIll = 0,
    dmKeepAspectRatio = 1,
    dmPartialCrop = 2,
    dm16x9forced = 3,
};
