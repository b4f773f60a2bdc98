#pragma once
// Pictures for and from the shader runs: rows top-down, channels 0..1 (inputs are 8-bit codes).
#include "OffscreenGl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    Rgba& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgba& At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    // Outside positions read the nearest edge pixel, as a clamped texture does.
    const Rgba& Clamped(int x, int y) const;

    static Image Row(const std::vector<Rgba>& colours);
    static Image Filled(int width, int height, Rgba colour);
    // Each pixel from its position.
    static Image Made(int width, int height, const std::function<Rgba(int x, int y)>& pixel);
    Image Map(const std::function<Rgba(const Rgba&)>& change) const;

    // 8-bit RGBA, rows bottom-up, for glTexImage2D.
    std::vector<uint8_t> Rgba8BottomUp() const;
    static Image FromBottomUp(int width, int height, const std::vector<Rgba>& rows);
};

Rgba Code(int r, int g, int b, int a = 255);

inline constexpr float kTolerance = 1.0f / 255.0f;
enum class Channels { Rgb, Rgba };
// Every pixel's channels within kTolerance.
void ExpectNear(const Image& actual, const Image& expected, const std::string& what,
                Channels channels = Channels::Rgba);
