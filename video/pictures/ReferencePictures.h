#pragma once
// The renderer's two built-in pictures, shaped exactly like a 1920 x 1080 RGB32 frame: bottom-up
// rows of 7680 bytes (blue, green, red, unused), no padding. Both are read-only and shared.
#include <cstdint>
#include <memory>
#include <span>

inline constexpr int32_t kReferenceWidth = 1920;
inline constexpr int32_t kReferenceHeight = 1080;
inline constexpr int32_t kReferenceStride = kReferenceWidth * 4;

struct ReferencePicture {
    std::shared_ptr<const void> holder;  // keeps `bytes` alive; empty when they live for good
    std::span<const uint8_t> bytes;
};

// All black: mapped from the system's zero page, so it takes no memory.
ReferencePicture BlackPicture();
// Black with the "Splash" JPEG (1650 x 1080) drawn centred at ((1920 - w) div 2, (1080 - h) div 2);
// black alone when the picture cannot be read. Made on demand and freed with its last holder, as
// it is shown only while nothing plays.
ReferencePicture SplashPicture();
