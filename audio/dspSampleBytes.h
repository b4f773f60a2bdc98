#pragma once
// Unaligned little-endian access to one sample of a PCM buffer (the host is little-endian).
#include <cstdint>
#include <cstring>

template <class T>
T LoadSample(const uint8_t* p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

template <class T>
void StoreSample(uint8_t* p, T value)
{
    std::memcpy(p, &value, sizeof value);
}
