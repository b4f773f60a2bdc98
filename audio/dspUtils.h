#pragma once
// Shared sample helpers of the audio effects: 24-bit access, saturating clamps, rounding.
#include <cmath>
#include <cstdint>

// Packed little-endian 24-bit sample; the top byte carries the sign.
inline int32_t ReadInt24(const uint8_t* p) { return p[0] + 256 * p[1] + 65536 * static_cast<int8_t>(p[2]); }

inline void WriteInt24(uint8_t* p, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    p[0] = static_cast<uint8_t>(bits);
    p[1] = static_cast<uint8_t>(bits >> 8);
    p[2] = static_cast<uint8_t>(bits >> 16);
}

inline int32_t Clamp8(int64_t v) { return v > 127 ? 127 : v < -128 ? -128 : static_cast<int32_t>(v); }

inline int32_t Clamp16(int64_t v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : static_cast<int32_t>(v); }

inline int32_t Clamp24(int64_t v) { return v > 8388607 ? 8388607 : v < -8388608 ? -8388608 : static_cast<int32_t>(v); }

// The lower bound is symmetric with the upper one, so -2147483648 is not produced.
inline int32_t Clamp32(int64_t v)
{
    return v > 2147483647 ? 2147483647 : v < -2147483647 ? -2147483647 : static_cast<int32_t>(v);
}

inline float ClampFloat(float v) { return v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v; }

// Nearest integer, ties to even (the default rounding mode). Values beyond the 64-bit range
// saturate, so that a clamp after it still sees the right sign.
inline int64_t Round(double x)
{
    constexpr double kLimit = 9.2e18;
    if (x >= kLimit) return INT64_MAX;
    if (x <= -kLimit) return INT64_MIN;
    if (std::isnan(x)) return 0;
    return std::llrint(x);
}
