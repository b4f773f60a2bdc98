#pragma once
// The renderer's two built-in pictures, shaped exactly like a 1920 x 1080 RGB32 frame: bottom-up
// rows of 7680 bytes (blue, green, red, unused), no padding.
#include <cstdint>
#include <vector>

inline constexpr int32_t kReferenceWidth = 1920;
inline constexpr int32_t kReferenceHeight = 1080;
inline constexpr int32_t kReferenceStride = kReferenceWidth * 4;

// All black.
std::vector<uint8_t> MakeBlackPicture();
// Black with the "Splash" JPEG (1650 x 1080) drawn centred at ((1920 - w) div 2, (1080 - h) div 2).
// Black alone when the picture cannot be read.
std::vector<uint8_t> MakeSplashPicture();
